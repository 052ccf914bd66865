// Template files through the loader (template storage, then copies in a scene, as a spawn makes
// them), then a few frames. The template may name the other assets of the game by path; the
// level templates it names build without their scenery (Sandbox::Content::BareLevels), while
// the real ones, whole, are among the seeds.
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
    fuzz::Sandbox::Write(box.assets() / "templates" / "fuzz_input.json", data, size);
    fuzz::GameWorld game;
    try {
        game.world.LoadScene("Fuzz");
        game.assets.Spawn("templates/fuzz_input", {0, 0, 0});
        game.assets.Spawn("templates/fuzz_input.json", {1, 0, 1});
    } catch (const host::SceneLoadError&) {
        return 0;
    }
    game.Frames(3);
    return 0;
}
