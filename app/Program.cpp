#include "app/Program.h"

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Runner.h"

namespace app {

int RunProgram(int argc, char** argv) {
    Options options;
    try {
        options = CommandLine::Parse(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "mechline: %s\n%s", e.what(), CommandLine::Usage().c_str());
        return Runner::kExitUsage;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("mechline %s\n", MECHLINE_VERSION);
        return 0;
    }

#if defined(__EMSCRIPTEN__) && defined(MECHLINE_HAS_WINDOW)
    // In the page the frames run after main has returned, so the runner stays.
    if (!options.headless) return (new Runner(options))->RunWindowed();
#endif
    Runner runner(options);
    if (options.headless) return runner.RunHeadless();

#ifdef MECHLINE_HAS_WINDOW
    // The windowed loop (host/render): SDL events feed runner.input(), real time drives frames.
    return runner.RunWindowed();
#else
    std::fprintf(stderr, "mechline: this build has no window; run with --headless (see --help)\n");
    return Runner::kExitUsage;
#endif
}

}  // namespace app
