/*
 * Turns JSON files into scenes, stored object templates and shared data assets for one world. For
 * templates and data, Locate maps the asset path to a file, KeyOf gives its cache key, and
 * ReadJson parses it on a cache miss; SceneReader then builds objects, or the registered asset
 * type creates the data. Field readers call back through Template and Data, so loads nest, and
 * they share the caches and the loading_ set that detects cycles. A static map leads from a world
 * to its library.
 */
#include "host/scene/AssetLibrary.h"

#include <map>
#include <nlohmann/json.hpp>

#include "host/core/JsonText.h"
#include "host/core/TextFile.h"
#include "host/core/World.h"
#include "host/scene/ObjectPath.h"
#include "host/scene/SceneReader.h"
#include "host/storage/SafeFile.h"
#include "host/storage/TextResources.h"

namespace host {

namespace {
// 64 * 2^20 = 67,108,864 bytes. The limit applies to files read by ReadJson, not to text handed to
// LoadSceneText.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// Objects nest SceneReader::kMaxDepth deep, each level an object and its "children" list.
Json ParseJson(std::string_view text, const std::string& label) {
    try {
        return JsonText::Parse(text, 2 * SceneReader::kMaxDepth + 16);
    } catch (const JsonTextError& e) {
        // Converted because SceneLoadError is the one type Template and Data catch and pass on to
        // field readers as FieldError.
        throw SceneLoadError(label + ": " + e.what());
    }
}

// Keyed by the world's address, so an entry has to go before that address can be reused by another
// world.
std::map<const World*, AssetLibrary*>& Attached() {
    static std::map<const World*, AssetLibrary*> m;
    return m;
}

// Data assets may name templates and other assets, not scene objects.
class DataRefs : public FieldReader {
public:
    explicit DataRefs(AssetResolver& a) : assets_(a) {}
    Ref<GameObject> ObjectRef(const Json& in) override {
        ParsedReference where = ParseReference(in);
        if (where.none) return {};
        if (where.templatePath.empty())
            throw FieldError("a data asset can reference templates, not scene objects");
        GameObject* root = assets_.Template(where.templatePath).Get();
        // A dead root and an unmatched inner path both end as null and share the error below.
        GameObject* obj = root ? FindChildByPath(*root, where.inside) : nullptr;
        if (!obj)
            throw FieldError("template '" + where.templatePath + "' has no object '" + where.inside + "'");
        return Ref<GameObject>(obj);
    }
    Ref<Component> ComponentRef(const Json& in, bool (*)(const Component*), std::string_view) override {
        if (in.is_null()) return {};
        throw FieldError("a data asset cannot reference components");
    }
    AssetResolver* assets() override { return &assets_; }

private:
    AssetResolver& assets_;
};

// Removes a name from the loading set however the load ends.
struct LoadingMark {
    std::set<std::string, std::less<>>& set;
    std::string key;
    ~LoadingMark() { set.erase(key); }
};
}  // namespace

AssetLibrary::AssetLibrary(World& world, std::filesystem::path root)
    : world_(world), root_(root.empty() ? TextResources::AssetsDir() : std::move(root)) {
    // A second library on the same world replaces the first here, and Of then returns the newer
    // one.
    Attached()[&world] = this;
}

AssetLibrary::~AssetLibrary() {
    auto it = Attached().find(&world_);
    // Erases the entry only if it still points to this library, so destroying a replaced one does
    // not detach its successor.
    if (it != Attached().end() && it->second == this) Attached().erase(it);
}

AssetLibrary* AssetLibrary::Of(const World& world) {
    auto it = Attached().find(&world);
    return it == Attached().end() ? nullptr : it->second;
}

AssetLibrary* AssetLibrary::Current() {
    World* w = World::CurrentOrNull();
    return w ? Of(*w) : nullptr;
}

// Created on first use; -1 means not yet, and later calls return the same id.
int AssetLibrary::StorageScene() {
    if (templateScene_ < 0) templateScene_ = world_.CreateScene("Templates", true).id;
    return templateScene_;
}

int AssetLibrary::BuildSceneId() {
    if (buildScene_ < 0) buildScene_ = world_.CreateScene("Loading", true).id;
    return buildScene_;
}

// Tries the path as written, then with ".json" if it has no extension: "templates/Robot" finds
// "templates/Robot.json", but "level.1" counts as having an extension and gets no suffix.
std::filesystem::path AssetLibrary::Locate(std::string_view path) const {
    std::filesystem::path p = std::filesystem::path(std::string(path)).lexically_normal();
    std::string s = p.generic_string();
    // Checked after normalizing, so "a/../b" passes as "b" while "a/../../b" becomes "../b" and is
    // refused. The root name test catches drive-relative forms such as "C:x" on Windows, which are
    // not absolute.
    if (path.empty() || p.is_absolute() || s == ".." || s.rfind("../", 0) == 0 || p.has_root_name())
        throw SceneLoadError("asset path '" + std::string(path) + "' must stay inside the assets folder");
    std::filesystem::path file = root_ / p;
    std::error_code ec;
    // A symbolic link inside the folder may lead anywhere: only what stays inside is read.
    auto inside = [&](const std::filesystem::path& found) {
        if (!SafeFile::ResolvesInside(root_, found))
            throw SceneLoadError("asset '" + std::string(path) + "': " + found.string() +
                                 " leads out of the assets folder through a symbolic link");
        return found;
    };
    if (std::filesystem::is_regular_file(file, ec)) return inside(file);
    if (!p.has_extension()) {
        std::filesystem::path json = file;
        json += ".json";
        if (std::filesystem::is_regular_file(json, ec)) return inside(json);
    }
    throw SceneLoadError("asset '" + std::string(path) + "' does not exist (looked in " + root_.string() +
                         ")");
}

std::string AssetLibrary::KeyOf(const std::filesystem::path& file) const {
    // Without links below the root the written path is the real one; with them, the real one
    // names the file, so that two links to one file share its entry.
    if (SafeFile::PlainlyInside(root_, file)) return file.lexically_relative(root_).generic_string();
    return std::filesystem::relative(file, root_).generic_string();
}

Json AssetLibrary::ReadJson(const std::filesystem::path& file, const std::string& label) const {
    std::string text;
    if (TextFile::Status status = TextFile::Read(file, kMaxFileBytes, text); status != TextFile::Status::Ok)
        throw SceneLoadError(label + ": " + TextFile::Describe(status, kMaxFileBytes));
    return ParseJson(text, label);
}

Scene& AssetLibrary::LoadScene(const std::filesystem::path& file) {
    std::filesystem::path real = file;
    std::error_code ec;
    // The path as given wins; only a relative path that does not exist is looked up below the
    // root.
    if (!std::filesystem::exists(real, ec) && file.is_relative() && std::filesystem::exists(root_ / file, ec))
        real = root_ / file;
    if (!std::filesystem::is_regular_file(real, ec))
        throw SceneLoadError(file.string() + ": the scene file does not exist");
    Json doc = ReadJson(real, file.string());
    // The file's stem is the fallback scene name: "levels/One.json" gives "One" unless the file
    // has a "scene" member.
    return BuildScene(doc, file.string(), file.stem().string());
}

Scene& AssetLibrary::LoadSceneText(std::string_view text, const std::string& label) {
    Json doc = ParseJson(text, label);
    return BuildScene(doc, label, "Scene");
}

// Builds all objects in the separate loading scene and switches scenes only once that has
// succeeded, so a bad file throws before world_.LoadScene is reached.
Scene& AssetLibrary::BuildScene(const Json& doc, const std::string& label, const std::string& defaultName) {
    // It throws on every call, so the code after a check can rely on it, as the dereference of
    // `objects` below does.
    auto fail = [&](const std::string& what) -> void { throw SceneLoadError(label + ": " + what); };
    if (!doc.is_object()) fail("a scene file is an object {\"scene\": name, \"objects\": [...]}");
    // Comes before the member check, which would otherwise report "components" or "asset" merely
    // as an unknown member.
    if (!doc.contains("objects") &&
        (doc.contains("asset") || doc.contains("name") || doc.contains("components")))
        fail("this is a template or a data asset, not a scene (a scene has an \"objects\" list)");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scene" && it.key() != "objects") fail("unknown scene member \"" + it.key() + "\"");
    std::string name = defaultName;
    if (auto it = doc.find("scene"); it != doc.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) fail("\"scene\" must be a non-empty name");
        name = it->get<std::string>();
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) fail("a scene needs an \"objects\" list");

    SceneReader reader(world_, *this, label, BuildSceneId());
    try {
        for (const Json& o : *objects) reader.BuildRoot(o, true);
        // Runs after the loop, so every root in the list has been built before any fields are read
        // here.
        reader.ReadFields();
    } catch (...) {
        // The caches are not touched here: templates and data assets that the scene pulled in stay
        // loaded.
        reader.DestroyBuilt();
        throw;
    }
    // Everything is in place: move it in and let the hooks run, in execution order.
    World::InitBatch batch(world_);
    Scene& scene = world_.LoadScene(name);
    // The scene is looked up again by id at the end, so the result does not depend on `scene`
    // staying valid through the moves.
    const int id = scene.id;
    std::vector<GameObject*> kept, rest;
    for (GameObject* r : reader.roots()) (reader.keepsOnLoad(r) ? kept : rest).push_back(r);
    world_.MoveToScene(kept, World::kDontDestroyOnLoadScene);
    world_.MoveToScene(rest, id);
    return *world_.scene(id);
}

GameObject& AssetLibrary::LoadTemplate(std::string_view path) {
    std::filesystem::path file = Locate(path);
    std::string key = KeyOf(file);
    // The cache holds a Ref, so a stored root may have been destroyed since. Its entries then
    // leave both maps, which must stay in step, and the file is loaded again.
    if (auto it = templates_.find(key); it != templates_.end()) {
        if (GameObject* g = it->second.Get()) return *g;
        templateBySerial_.erase(it->second.handle().serial);
        templates_.erase(it);
    }
    // The kind of file first: a data asset named as a template may be loading right now.
    Json doc = ReadJson(file, key);
    if (doc.is_object() && doc.contains("asset")) {
        const Json& declared = doc["asset"];
        throw SceneLoadError(
            key + ": is a data asset" +
            (declared.is_string() ? " (" + declared.get<std::string>() + ")" : std::string()) +
            ", not a template");
    }
    if (!doc.is_object() || doc.contains("objects"))
        throw SceneLoadError(key + ": a template file is one object {\"name\": ..., \"components\": [...]}");
    // References met while fields are read find the root in templates_ and never get here. This
    // catches a request for the same file during BuildRoot, before that entry exists.
    if (loading_.count(key)) throw SceneLoadError(key + ": the template contains itself");
    // Marked only after the check: a mark made before it would, on the throw, erase the key that
    // belongs to the outer load.
    loading_.insert(key);
    LoadingMark mark{loading_, key};

    SceneReader reader(world_, *this, key, StorageScene());
    try {
        GameObject& root = reader.BuildRoot(doc, false);
        // Known before its fields are read, so a template may reference itself.
        templates_[key] = root.ref();
        templateBySerial_[root.handle().serial] = key;
        reader.ReadFields();
        return root;
    } catch (...) {
        // An entry exists only if BuildRoot succeeded. It is dropped before the objects are
        // destroyed, so neither map keeps a root that failed to load.
        if (auto it = templates_.find(key); it != templates_.end()) {
            templateBySerial_.erase(it->second.handle().serial);
            templates_.erase(it);
        }
        reader.DestroyBuilt();
        throw;
    }
}

GameObject& AssetLibrary::Spawn(std::string_view path, Vec3 position, GameObject* parent) {
    GameObject& original = LoadTemplate(path);
    // The caller chooses the position, but the rotation is the template root's own local one.
    return world_.Instantiate(original, position, original.transform().localRotation(), parent);
}

// Returns the one shared object for a file, as a pointer to the type asked for. The cache
// remembers the declared type, because later callers may ask for the same file as a different
// type.
std::shared_ptr<void> AssetLibrary::LoadData(std::string_view path, const AssetType& type) {
    std::filesystem::path file = Locate(path);
    std::string key = KeyOf(file);
    if (auto it = data_.find(key); it != data_.end()) {
        if (!it->second.type->IsA(type))
            throw SceneLoadError(key + ": is a " + it->second.type->name + ", not a " + type.name);
        // The stored pointer is to the declared type. As converts it to the requested one, which
        // matters because Load casts the void pointer straight to T.
        return it->second.type->As(it->second.ptr, type);
    }
    // Unlike a template, a data asset enters its cache only when complete. If A names B and B
    // names A, the second request for A finds its key in loading_ and throws.
    if (loading_.count(key)) throw SceneLoadError(key + ": the asset refers to itself");
    Json doc = ReadJson(file, key);
    if (!doc.is_object() || !doc.contains("asset"))
        throw SceneLoadError(key + ": a data asset is {\"asset\": \"" + type.name + "\", \"fields\": {...}}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "asset" && it.key() != "fields")
            throw SceneLoadError(key + ": unknown asset member \"" + it.key() + "\"");
    if (!doc["asset"].is_string()) throw SceneLoadError(key + ": \"asset\" must name an asset type");
    std::string declared = doc["asset"].get<std::string>();
    const AssetType* found = AssetRegistry::Find(declared);
    if (!found) throw SceneLoadError(key + ": unknown asset type '" + declared + "'");
    // The declared class, or one derived from the wanted one (a GameLevel where a Level is asked).
    if (!found->IsA(type)) throw SceneLoadError(key + ": is a " + declared + ", not a " + type.name);
    loading_.insert(key);
    LoadingMark mark{loading_, key};
    std::shared_ptr<void> obj = found->create();
    if (auto it = doc.find("fields"); it != doc.end()) {
        DataRefs refs(*this);
        try {
            ReadPlainFields(*found->fields, obj.get(), *it, refs, found->name);
        } catch (const FieldError& e) {
            // Nested failures gain a prefix at each level: the inner SceneLoadError becomes a
            // FieldError in Data or Template, then a SceneLoadError here that starts with this
            // file's key.
            throw SceneLoadError(key + ": " + e.what());
        }
    }
    // Runs after the fields are filled in and before the object is cached, so if it throws, data_
    // gets no entry.
    if (found->loaded) found->loaded(obj.get(), key);
    data_[key] = {obj, found};
    return found->As(obj, type);
}

// The entry point for field readers: the same load as LoadTemplate, with the error turned into the
// FieldError they handle.
Ref<GameObject> AssetLibrary::Template(std::string_view path) {
    try {
        return LoadTemplate(path).ref();
    } catch (const SceneLoadError& e) {
        throw FieldError(std::string("template '") + std::string(path) + "' does not load: " + e.what());
    }
}

std::shared_ptr<void> AssetLibrary::Data(std::string_view path, const AssetType& type) {
    try {
        return LoadData(path, type);
    } catch (const SceneLoadError& e) {
        throw FieldError(std::string("asset '") + std::string(path) + "' does not load: " + e.what());
    }
}

// Climbs to the topmost parent and looks that root up by serial. For Hand under Arm under a
// template root Robot, `rel` grows from "Hand" to "Arm/Hand"; the root's own name is left out, so
// the root itself gives an empty path.
std::string AssetLibrary::TemplatePathOf(const GameObject& obj, std::string* inside) const {
    const GameObject* root = &obj;
    std::string rel;
    while (root->parent()) {
        rel = rel.empty() ? root->name() : root->name() + "/" + rel;
        root = root->parent();
    }
    auto it = templateBySerial_.find(root->handle().serial);
    // An empty result means the root is not a loaded template, and `inside` is then left
    // unchanged.
    if (it == templateBySerial_.end()) return {};
    if (inside) *inside = rel;
    return it->second;
}

}  // namespace host
