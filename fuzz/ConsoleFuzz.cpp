// Console command lines (as --exec, the timeline and the console window give them) against the
// small world of fuzz/ConsoleScene.json (game components; loading the main scene for each input
// would take most of a second): the parser, then every command's reading of its arguments; then a frame, so
// queued keys, taps and destructions take effect. Files a "dump" writes stay in the sandbox.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "fuzz/GameWorld.h"
#include "fuzz/Sandbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sandbox::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        fuzz::Sandbox::InWork here;
        fuzz::GameWorld game;
        try {
            game.assets.LoadScene(std::filesystem::path(MECHLINE_SOURCE_DIR) / "fuzz" / "ConsoleScene.json");
        } catch (const host::SceneLoadError& e) {
            std::fprintf(stderr, "mechline fuzz: the console scene does not load: %s\n", e.what());
            std::abort();
        }
        game.console.ExecuteAll(std::string_view(reinterpret_cast<const char*>(data), size));
        game.Frames(2);
    }
    return 0;
}
