// Data assets (levels, materials and every other registered asset type) through the loader,
// read as each type in turn, as fields that name the asset by path would read it: the first
// read that fits loads it, the later ones find it loaded. A level's template builds without
// its scenery (Sandbox::Content::BareLevels).
#include <cstddef>
#include <cstdint>

#include "fuzz/GameWorld.h"
#include "fuzz/Sandbox.h"
#include "host/scene/AssetType.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sandbox::Get(fuzz::Sandbox::Content::BareLevels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Sandbox& box = fuzz::Sandbox::Get();
    fuzz::Sandbox::Write(box.assets() / "levels" / "fuzz_input.json", data, size);
    fuzz::GameWorld game;
    for (const host::AssetType* type : host::AssetRegistry::All()) {
        try {
            game.assets.LoadData("levels/fuzz_input", *type);
        } catch (const host::SceneLoadError&) {
        }
    }
    return 0;
}
