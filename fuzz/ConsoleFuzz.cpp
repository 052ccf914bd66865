// Console command lines (as --exec, the timeline and the console window give them) against the
// demo scene: the parser, then every command's reading of its arguments; then a frame, so queued
// keys, taps and destructions take effect. Files a "dump" writes stay in the sandbox.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/GameWorld.h"
#include "fuzz/Sandbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sandbox::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Sandbox& box = fuzz::Sandbox::Get();
    {
        fuzz::Sandbox::InWork here;
        fuzz::GameWorld game;
        try {
            game.assets.LoadScene(box.assets() / "scenes" / "demo.json");
        } catch (const host::SceneLoadError& e) {
            std::fprintf(stderr, "mechline fuzz: the demo scene does not load: %s\n", e.what());
            std::abort();
        }
        game.console.ExecuteAll(std::string_view(reinterpret_cast<const char*>(data), size));
        game.Frames(2);
    }
    return 0;
}
