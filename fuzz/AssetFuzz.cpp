// Data assets (levels, materials and every other registered asset type) through the loader,
// read as each type in turn, as a field that names the asset by path would read it.
#include <cstddef>
#include <cstdint>

#include "fuzz/GameWorld.h"
#include "fuzz/Sandbox.h"
#include "host/scene/AssetType.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sandbox::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Sandbox& box = fuzz::Sandbox::Get();
    fuzz::Sandbox::Write(box.assets() / "levels" / "fuzz_input.json", data, size);
    fuzz::GameWorld game;
    for (const host::AssetType* type : host::AssetRegistry::All()) {
        host::AssetLibrary library(game.world, box.assets());
        try {
            library.LoadData("levels/fuzz_input", *type);
        } catch (const host::SceneLoadError&) {
        }
    }
    return 0;
}
