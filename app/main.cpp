// mechline: the game's program. Reads the command line, then runs headless or in a window.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    app::Options options;
    try {
        options = app::CommandLine::Parse(argc, argv);
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "mechline: %s\n%s", e.what(), app::CommandLine::Usage().c_str());
        return app::Runner::kExitUsage;
    }
    if (options.help) {
        std::fputs(app::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("mechline %s\n", MECHLINE_VERSION);
        return 0;
    }

    app::Runner runner(options);
    if (options.headless) return runner.RunHeadless();

#ifdef MECHLINE_HAS_WINDOW
    // The windowed loop (host/render): SDL events feed runner.input(), real time drives frames.
    return runner.RunWindowed();
#else
    std::fprintf(stderr, "mechline: this build has no window; run with --headless (see --help)\n");
    return app::Runner::kExitUsage;
#endif
}
