// A level asset: the level's scene template and its look (camera background, skyboxes, fog).
// Its name is the asset's file name. Level lists hold Asset<Level> fields, which accept assets of
// every registered level class (GameLevel and any other that names Level as its AssetBase).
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
    // "Level_03"). Set when the asset is loaded.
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

    // Names the level after its file.
    void OnAssetLoaded(std::string_view path) { name = NameFromPath(path); }

    using FieldOwner = Level;
    static const host::FieldTable& Fields();
};

using LevelRef = host::Asset<Level>;

}  // namespace Vantoro::Helpers
