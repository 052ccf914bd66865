// A level asset: the level's scene template and its look (camera background, skyboxes, fog).
// Its name is the asset's file name. Level lists hold Asset<Level> fields, which accept assets of
// every registered level class (GameLevel and others made with RegisterAssetType).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/scene/Asset.h"
#include "host/scene/AssetResolver.h"
#include "host/scene/AssetType.h"
#include "host/scene/Material.h"
#include "shell/FogSettings.h"

namespace Vantoro::Helpers {

class Level {
public:
    Level() = default;
    Level(const Level&) = default;
    Level& operator=(const Level&) = default;
    virtual ~Level() = default;

    // The asset's name: its file name without folders and extension ("levels/Level_03.json" gives
    // "Level_03"). Set when the asset is loaded through a level field.
    std::string name;

    host::TemplateRef prefab_Level;
    bool changeSolidColor = false;
    host::Color cameraSolidColor{0, 0, 0, 1};
    bool changeSkyboxMaterial = false;
    host::MaterialRef skyboxMaterial;
    bool changeLightningSkyboxMaterial = false;
    host::MaterialRef lightningSkyboxMaterial;
    bool useFog = false;
    Models::FogSettings fogSettings;

    // A new instance of prefab_Level at the world origin with no rotation; nullptr when the
    // level has no template.
    host::GameObject* InitializeLevel() const;

    static std::string NameFromPath(std::string_view assetPath);

    // Registers T (Level or a class derived from it) as a data asset type that level fields accept.
    template <class T>
    static void RegisterAssetType() {
        static_assert(std::is_base_of_v<Level, T>);
        host::AssetRegistry::Register<T>();
        AddLevelType(host::AssetTypeOf<T>(), [](std::shared_ptr<void> p) -> std::shared_ptr<Level> {
            return std::static_pointer_cast<T>(p);
        });
    }
    // The level asset at `path`, of whichever level class the file declares (throws FieldError).
    static std::shared_ptr<Level> Resolve(const std::string& path, host::AssetResolver& assets);

    using FieldOwner = Level;
    static const host::FieldTable& Fields();

private:
    using Caster = std::shared_ptr<Level> (*)(std::shared_ptr<void>);
    static void AddLevelType(const host::AssetType& type, Caster cast);
};

using LevelRef = host::Asset<Level>;

}  // namespace Vantoro::Helpers

namespace host {

// A level field names a level asset by path, or null.
template <>
struct FieldTraits<Asset<Vantoro::Helpers::Level>> {
    using LevelRef = Asset<Vantoro::Helpers::Level>;
    static std::string TypeName() { return "Asset<Level>"; }
    static void Write(const LevelRef& v, Json& out, const FieldWriter&) {
        out = v.ptr ? Json(v.path) : Json(nullptr);
    }
    static void Read(LevelRef& v, const Json& in, FieldReader& r) {
        LevelRef out;
        if (detail::AssetPath(in, out.path))
            out.ptr = Vantoro::Helpers::Level::Resolve(out.path, detail::NeedAssets(r));
        v = std::move(out);
    }
    static void Copy(LevelRef& d, const LevelRef& s, const RefRemap&) { d = s; }
};

}  // namespace host
