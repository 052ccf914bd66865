// Scene files through the loader, as --scene loads them, then a few frames of what loaded. The
// levels a scene names build without their scenery (Sandbox::Content::BareLevels), so that an
// input such as the main scene, which builds every level, stays far below the time limit.
#include <cstddef>
#include <cstdint>

#include "fuzz/GameWorld.h"
#include "fuzz/Sandbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sandbox::Get(fuzz::Sandbox::Content::BareLevels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Sandbox& box = fuzz::Sandbox::Get();
    const auto file = box.assets() / "scenes" / "fuzz_input.json";
    fuzz::Sandbox::Write(file, data, size);
    fuzz::GameWorld game;
    try {
        game.assets.LoadScene(file);
    } catch (const host::SceneLoadError&) {
        return 0;
    }
    game.Frames(3);
    return 0;
}
