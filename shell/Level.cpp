#include "shell/Level.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/core/World.h"
#include "host/scene/AssetLibrary.h"

namespace Vantoro::Helpers {

namespace {
struct LevelType {
    const host::AssetType* type;
    std::shared_ptr<Level> (*cast)(std::shared_ptr<void>);
};
std::vector<LevelType>& LevelTypes() {
    static std::vector<LevelType> types;
    return types;
}

// The asset type a data file declares ("asset": "GameLevel"), or empty when it cannot be told.
std::string DeclaredType(const std::string& path, host::AssetResolver& assets) {
    auto* library = dynamic_cast<host::AssetLibrary*>(&assets);
    if (!library) return {};
    std::filesystem::path file;
    try {
        file = library->Locate(path);
    } catch (const host::SceneLoadError&) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    host::Json doc = host::Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return {};
    auto it = doc.find("asset");
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

void Level::AddLevelType(const host::AssetType& type, Caster cast) {
    for (LevelType& t : LevelTypes())
        if (t.type == &type) return;
    LevelTypes().push_back({&type, cast});
}

std::shared_ptr<Level> Level::Resolve(const std::string& path, host::AssetResolver& assets) {
    const std::string declared = DeclaredType(path, assets);
    const LevelType* chosen = nullptr;
    for (const LevelType& t : LevelTypes())
        if (t.type->name == declared) chosen = &t;
    if (!chosen && !declared.empty() && host::AssetRegistry::Find(declared))
        throw host::FieldError("asset '" + path + "' is a " + declared + ", not a level");
    std::shared_ptr<Level> level;
    if (chosen) {
        level = chosen->cast(assets.Data(path, *chosen->type));
    } else {
        // Unknown or unreadable: the loader says what is wrong with the file.
        level = std::static_pointer_cast<Level>(assets.Data(path, host::AssetTypeOf<Level>()));
    }
    if (level && level->name.empty()) level->name = NameFromPath(path);
    return level;
}

std::string Level::NameFromPath(std::string_view assetPath) {
    return std::filesystem::path(assetPath).stem().string();
}

host::GameObject* Level::InitializeLevel() const {
    const host::GameObject* original = prefab_Level.Get();
    if (!original) return nullptr;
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
