/*
 * Names level assets, creates their scene objects and lists their fields. The name is left out of
 * the field table because it comes from the path on loading.
 */
#include "shell/Level.h"

#include <filesystem>

#include "host/core/World.h"

namespace Vantoro::Helpers {

std::string Level::NameFromPath(std::string_view assetPath) {
    // Only the last extension goes: "levels/Level_03.v2.json" gives "Level_03.v2".
    return std::filesystem::path(assetPath).stem().string();
}

host::GameObject* Level::InitializeLevel() const {
    const host::GameObject* original = prefab_Level.Get();
    if (!original) return nullptr;
    // Each call adds another instance to the current world; the template itself stays unchanged.
    return &host::World::Current().Instantiate(*original, host::Vec3::zero(), host::Quat::identity());
}

const host::FieldTable& Level::Fields() {
    static const host::FieldTable table = host::FieldTable::Plain<Level>(
        {MECH_FIELD(prefab_Level), MECH_FIELD(changeSolidColor), MECH_FIELD(cameraSolidColor),
         MECH_FIELD(changeSkyboxMaterial), MECH_FIELD(skyboxMaterial),
         MECH_FIELD(changeLightningSkyboxMaterial), MECH_FIELD(lightningSkyboxMaterial), MECH_FIELD(useFog),
         MECH_FIELD(fogSettings)});
    return table;
}

}  // namespace Vantoro::Helpers
