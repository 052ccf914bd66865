// Builds the objects of one data file (a scene's object list or a template's root object) in
// template storage, where nothing runs: first every object and component, then every field
// value, so references may point anywhere in the file. Errors are SceneLoadErrors naming the
// file, the object path and the field; DestroyBuilt() removes what a failed read made.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/core/Field.h"
#include "host/scene/AssetResolver.h"
#include "host/scene/SceneLoadError.h"

namespace host {

class World;
class GameObject;
class Component;

class SceneReader {
public:
    static constexpr int kMaxDepth = 64;

    // `file` names the file in messages; objects are made in the storage scene `storageScene`.
    SceneReader(World& world, AssetResolver& assets, std::string file, int storageScene);
    ~SceneReader();
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    // Pass one: objects and components. `object` must stay alive until ReadFields returns.
    // `sceneRoot` allows "dontDestroyOnLoad" (scene files only).
    GameObject& BuildRoot(const Json& object, bool sceneRoot);
    // Pass two: every field value and reference.
    void ReadFields();
    // Destroys every root built so far (they never ran a hook).
    void DestroyBuilt();

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Roots marked "dontDestroyOnLoad".
    bool keepsOnLoad(const GameObject* root) const;

    // Throws SceneLoadError("<file>: <object path>: <what>").
    [[noreturn]] void Fail(const std::string& objectPath, const std::string& what) const;

private:
    class FileRefs;
    struct Pending {
        Component* component;
        void* self;
        const Field* field;
        const Json* value;
        std::string objectPath;
        std::string typeName;
    };

    GameObject& BuildObject(const Json& j, GameObject* parent, const std::string& parentPath, int depth,
                            bool sceneRoot);
    void ReadComponents(const Json& list, GameObject& obj, const std::string& path, bool instance);
    void ReadTransform(const Json& t, GameObject& obj, const std::string& path);
    // "tag", "layer" and "active" of an object or an override.
    void ReadOwnKeys(const Json& j, GameObject& obj, const std::string& path);
    // One entry of an instance's "overrides": keys for an object inside the instance.
    void ReadOverride(const Json& o, GameObject& instance, const std::string& instancePath);
    void RegisterTree(GameObject& obj, const std::string& path);
    GameObject* Holder();

    World& world_;
    AssetResolver& assets_;
    std::string file_;
    int storageScene_;
    GameObject* holder_ = nullptr;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> keep_;
    std::map<std::string, GameObject*, std::less<>> paths_;
    std::map<std::string, GameObject*, std::less<>> ids_;
    std::vector<Pending> pending_;
};

}  // namespace host
