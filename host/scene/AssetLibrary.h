// The assets of one world, read from the assets folder: scene files, object templates (kept in
// template storage, loaded once), and plain data assets (materials, levels; shared, loaded
// once). Asset paths are relative to the folder ("templates/Robot.json"; ".json" may be left
// off) and never leave it. Everything that does not load throws SceneLoadError, and nothing of
// a failed file is left behind or has run a hook.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "host/core/Field.h"
#include "host/core/Ref.h"
#include "host/scene/AssetResolver.h"
#include "host/scene/AssetType.h"
#include "host/scene/SceneLoadError.h"

namespace host {

class World;
struct Scene;
class GameObject;

class AssetLibrary : public AssetResolver {
public:
    // `root` defaults to TextResources::AssetsDir(). An AssetLibrary must not outlive its World.
    explicit AssetLibrary(World& world, std::filesystem::path root = {});
    ~AssetLibrary() override;
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    static AssetLibrary* Of(const World& world);
    static AssetLibrary* Current();

    const std::filesystem::path& root() const { return root_; }

    // Loads a scene file (a path on disk, or an asset path) as the new active scene: the other
    // scenes unload, roots marked "dontDestroyOnLoad" join the persistent scene, and the
    // creation hooks run, in execution order, once everything is in place.
    Scene& LoadScene(const std::filesystem::path& file);
    // The same from text; `label` names it in messages.
    Scene& LoadSceneText(std::string_view text, const std::string& label);

    // A template's stored root (throws SceneLoadError).
    GameObject& LoadTemplate(std::string_view path);
    // A new copy of a template in the active scene (or under `parent`).
    GameObject& Spawn(std::string_view path, Vec3 position, GameObject* parent = nullptr);
    // A data asset (throws SceneLoadError).
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        const AssetType* type = AssetRegistry::Find(typeid(T));
        if (!type) throw SceneLoadError(ShortTypeName(typeid(T)) + " is not a registered asset type");
        return std::static_pointer_cast<T>(LoadData(path, *type));
    }
    std::shared_ptr<void> LoadData(std::string_view path, const AssetType& type);

    // AssetResolver (errors as FieldError, for field readers).
    Ref<GameObject> Template(std::string_view path) override;
    std::shared_ptr<void> Data(std::string_view path, const AssetType& type) override;
    std::string TemplatePathOf(const GameObject& obj, std::string* inside = nullptr) const override;

    // The file an asset path names; throws SceneLoadError when it leaves the folder or is absent.
    std::filesystem::path Locate(std::string_view path) const;
    // The key of a located file in the caches: its path below the root, links resolved.
    std::string KeyOf(const std::filesystem::path& file) const;

private:
    struct DataEntry {
        std::shared_ptr<void> ptr;
        const AssetType* type;
    };
    Json ReadJson(const std::filesystem::path& file, const std::string& label) const;
    Scene& BuildScene(const Json& doc, const std::string& label, const std::string& defaultName);
    int StorageScene();
    int BuildSceneId();

    World& world_;
    std::filesystem::path root_;
    int templateScene_ = -1;
    int buildScene_ = -1;
    std::map<std::string, Ref<GameObject>, std::less<>> templates_;
    std::map<uint32_t, std::string> templateBySerial_;
    std::map<std::string, DataEntry, std::less<>> data_;
    std::set<std::string, std::less<>> loading_;
};

}  // namespace host
