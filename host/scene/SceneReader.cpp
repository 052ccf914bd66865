/*
 * Turns the parsed JSON of one data file into objects in a storage scene, in two passes that the
 * caller runs in order. BuildRoot walks an object tree, creates its objects and components,
 * records them by path and id, and queues the listed fields in pending_ without reading them.
 * ReadFields then works through that queue once the lookup tables are full, so a field of the
 * first object can point at the last one. Errors leave through Fail as exceptions, and
 * DestroyBuilt then removes the roots made so far.
 */
#include "host/scene/SceneReader.h"

#include <algorithm>
#include <utility>

#include "host/core/ComponentType.h"
#include "host/core/JsonText.h"
#include "host/core/World.h"
#include "host/scene/ObjectPath.h"

namespace host {

namespace {
std::string Short(const Json& j) {
    return JsonText::Excerpt(j);
}

// Rejects members a level designer did not mean (a typo would otherwise pass silently).
void CheckKeys(const SceneReader& r, const Json& j, std::initializer_list<const char*> allowed,
               const std::string& path, const char* what) {
    // The callers check that j is an object first, because it.key() is valid only on an object's
    // iterator. The first unknown key ends the read, since Fail throws.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
        if (!ok) r.Fail(path, std::string("unknown ") + what + " member \"" + it.key() + "\"");
    }
}

// Reads plain values (no references) for the object's own keys.
class NoRefs : public FieldReader {
public:
    // Vectors and quaternions are read through the same FieldReader interface as component fields,
    // so one has to be passed in even where a reference makes no sense. A FieldError from here
    // would be reported by ReadTransform with the key's name.
    Ref<GameObject> ObjectRef(const Json&) override { throw FieldError("no references here"); }
    Ref<Component> ComponentRef(const Json&, bool (*)(const Component*), std::string_view) override {
        throw FieldError("no references here");
    }
};
}  // namespace

// References inside the file: paths from a root, "@id", "path#Type", stored templates.
class SceneReader::FileRefs : public FieldReader {
public:
    explicit FileRefs(SceneReader& r) : r_(r) {}

    // Tries the three forms in a fixed order: a stored template, then "@id", then a path from a
    // root of this file. It returns a live pointer or throws FieldError, so its callers need no
    // null check. The message carries no file or object, which ReadFields adds.
    GameObject* Resolve(const ParsedReference& where) {
        if (!where.templatePath.empty()) {
            // A template that yields no root and a path that is not inside it end in the same
            // error.
            GameObject* root = r_.assets_.Template(where.templatePath).Get();
            GameObject* obj = root ? FindChildByPath(*root, where.inside) : nullptr;
            if (!obj)
                throw FieldError("template '" + where.templatePath + "' has no object '" + where.inside +
                                 "'");
            return obj;
        }
        if (where.object[0] == '@') {
            // The "@" is cut off before the lookup because ids_ holds the bare id: "@ghost"
            // searches for "ghost". The map's transparent comparison lets the string_view be used
            // without making a string.
            auto it = r_.ids_.find(std::string_view(where.object).substr(1));
            if (it == r_.ids_.end())
                throw FieldError("no object with id '" + where.object.substr(1) + "' in this file");
            return it->second;
        }
        // The path must start at a root, so a child B of A is found as "A/B" and not as "B".
        // Objects elsewhere in the world are not searched.
        auto it = r_.paths_.find(where.object);
        if (it == r_.paths_.end()) throw FieldError("no object at '" + where.object + "' in this file");
        return it->second;
    }

    // An empty reference gives an empty Ref and no error. "A#Probe" is refused here even if A has
    // a Probe, since the field wants the object.
    Ref<GameObject> ObjectRef(const Json& in) override {
        ParsedReference where = ParseReference(in);
        if (where.none) return {};
        if (!where.type.empty())
            throw FieldError("an object reference cannot name a component ('#" + where.type + "')");
        return Ref<GameObject>(Resolve(where));
    }

    // Finds the object first, then lets FindComponentOn choose the component by the type after
    // "#", if given, and the field's own accepts test. The last argument is only the object's
    // label in messages; a template reference has no path in this file, so the object's name
    // stands in.
    Ref<Component> ComponentRef(const Json& in, bool (*accepts)(const Component*),
                                std::string_view wanted) override {
        ParsedReference where = ParseReference(in);
        if (where.none) return {};
        GameObject* obj = Resolve(where);
        return Ref<Component>(FindComponentOn(*obj, where.type, accepts, wanted,
                                              where.object.empty() ? obj->name() : where.object));
    }

    AssetResolver* assets() override { return &r_.assets_; }

private:
    SceneReader& r_;
};

SceneReader::SceneReader(World& world, AssetResolver& assets, std::string file, int storageScene)
    : world_(world), assets_(assets), file_(std::move(file)), storageScene_(storageScene) {}

// The holder is not in roots_, so DestroyBuilt leaves it alone and it goes here instead.
SceneReader::~SceneReader() {
    if (holder_) world_.Destroy(*holder_);
}

// An empty object path drops the middle part. File "test.json", path "A/B" and a bad type give
// "test.json: A/B: unknown component type 'Nope'".
void SceneReader::Fail(const std::string& objectPath, const std::string& what) const {
    throw SceneLoadError(file_ + ": " + (objectPath.empty() ? "" : objectPath + ": ") + what);
}

// Compares pointers, so null or an object that was not marked simply gives false.
bool SceneReader::keepsOnLoad(const GameObject* root) const {
    return std::find(keep_.begin(), keep_.end(), root) != keep_.end();
}

// A temporary parent in the storage scene for copies of templates that are to become roots. It is
// made on first use, so a file without such roots never creates it.
GameObject* SceneReader::Holder() {
    if (!holder_) holder_ = &world_.CreateObjectInScene("(instancing)", storageScene_);
    return holder_;
}

// An empty parent path and depth 0 mark the object as a root for BuildObject.
GameObject& SceneReader::BuildRoot(const Json& object, bool sceneRoot) {
    GameObject& root = BuildObject(object, nullptr, "", 0, sceneRoot);
    return root;
}

// Records an instance's copied children too, so references in the file can reach them. emplace
// keeps the first entry: of two siblings with the same name, the path means the earlier one.
void SceneReader::RegisterTree(GameObject& obj, const std::string& path) {
    paths_.emplace(path, &obj);
    for (GameObject* ch : obj.children()) RegisterTree(*ch, path + "/" + ch->name());
}

// Handles one object and recurses into its children. The order matters: the object is created and
// named before its path is recorded, and its own keys, components and children are in place before
// overrides look inside it. Field values are only queued here.
GameObject& SceneReader::BuildObject(const Json& j, GameObject* parent, const std::string& parentPath,
                                     int depth, bool sceneRoot) {
    std::string early = "?";
    // The name is peeked at before it is checked, so that the errors below can already say where
    // they are. A nameless child of A shows up as "A/?".
    if (j.is_object())
        if (auto n = j.find("name"); n != j.end() && n->is_string()) early = n->get<std::string>();
    const std::string where = parentPath.empty() ? (j.is_object() ? early : "") : parentPath + "/" + early;
    if (!j.is_object()) Fail(where, "expected an object, got " + Short(j));
    // Roots have depth 0, so depth 64 is still accepted and 65 fails. This bounds the recursion
    // over the file's nested "children".
    if (depth > kMaxDepth) Fail(where, "objects are nested too deeply");
    CheckKeys(*this, j,
              {"name", "id", "tag", "layer", "active", "dontDestroyOnLoad", "transform", "components",
               "children", "template", "overrides"},
              where, "object");

    std::string name;
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string() || it->get<std::string>().empty())
            Fail(where, "\"name\" must be a non-empty string");
        name = it->get<std::string>();
    }

    GameObject* obj = nullptr;
    bool instance = false;
    if (auto it = j.find("template"); it != j.end()) {
        // The object does not exist yet, so errors about its template use the name from the file,
        // or the peeked label if it has none.
        std::string label = name.empty() ? where : (parentPath.empty() ? name : parentPath + "/" + name);
        if (!it->is_string() || it->get<std::string>().empty())
            Fail(label, "\"template\" must be an asset path");
        GameObject* original = nullptr;
        // A FieldError knows nothing of this file, so it is rethrown through Fail with the
        // object's label.
        try {
            original = assets_.Template(it->get<std::string>()).Get();
        } catch (const FieldError& e) {
            Fail(label, std::string("template: ") + e.what());
        }
        if (!original) Fail(label, "template '" + it->get<std::string>() + "' does not exist");
        // A root copy is made under the holder and detached on the next line, which leaves it a
        // root of its own.
        obj = &world_.Instantiate(*original, parent ? parent : Holder());
        if (!parent) obj->transform().SetParent(nullptr, false);
        // The rename must come before the path is built below, because the copy and its children
        // are recorded under the new name. Without a "name" the copy keeps the one Instantiate
        // gave it.
        if (!name.empty()) obj->SetName(name);
        instance = true;
    } else {
        if (name.empty()) name = "GameObject";
        obj = parent ? &world_.CreateObject(name, parent) : &world_.CreateObjectInScene(name, storageScene_);
    }
    // Recorded before the remaining keys are read, so that DestroyBuilt finds this root if one of
    // them fails.
    if (!parent) roots_.push_back(obj);
    const std::string path = parentPath.empty() ? obj->name() : parentPath + "/" + obj->name();
    if (instance) {
        // The copied children are recorded before the file's own "children" are built, so if both
        // have a child "B", the path ending in "B" means the template's copy.
        RegisterTree(*obj, path);
    } else {
        paths_.emplace(path, obj);
    }

    if (auto it = j.find("id"); it != j.end()) {
        if (!it->is_string() || it->get<std::string>().empty())
            Fail(path, "\"id\" must be a non-empty string");
        // Ids are shared by the whole file, not by one root. emplace reports false if the id is
        // taken: with "x" on both A and B, the error names B.
        if (!ids_.emplace(it->get<std::string>(), obj).second)
            Fail(path, "id '" + it->get<std::string>() + "' is used twice in this file");
    }
    ReadOwnKeys(j, *obj, path);
    if (auto it = j.find("dontDestroyOnLoad"); it != j.end()) {
        if (!it->is_boolean()) Fail(path, "\"dontDestroyOnLoad\" must be true or false");
        // The key is refused on a child or in a template even when its value is false.
        if (!sceneRoot || parent) Fail(path, "\"dontDestroyOnLoad\" is only for root objects of a scene");
        if (it->get<bool>()) keep_.push_back(obj);
    }
    if (auto it = j.find("transform"); it != j.end()) ReadTransform(*it, *obj, path);
    // The instance flag makes a listed class change the component the template brought along,
    // where there is one, instead of adding a second.
    if (auto it = j.find("components"); it != j.end()) ReadComponents(*it, *obj, path, instance);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) Fail(path, "\"children\" must be a list of objects");
        for (const Json& ch : *it) BuildObject(ch, obj, path, depth + 1, false);
    }
    // Read last, so fields queued by an override come after those of the instance itself in pass
    // two.
    if (auto it = j.find("overrides"); it != j.end()) {
        if (!instance) Fail(path, "\"overrides\" is only for template instances");
        if (!it->is_array()) Fail(path, "\"overrides\" must be a list");
        for (const Json& o : *it) ReadOverride(o, *obj, path);
    }
    return *obj;
}

// A key that is absent leaves the object's value as it is, which is how an instance or an override
// target keeps what the template set.
void SceneReader::ReadOwnKeys(const Json& j, GameObject& obj, const std::string& path) {
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string() || it->get<std::string>().empty())
            Fail(path, "\"tag\" must be a non-empty string");
        obj.SetTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        // Integers too large for int64_t are unsigned in the JSON value and turn negative in the
        // conversion, so they fail the lower bound. 40 fails the upper one, and 1.0 is no integer.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
            Fail(path, "\"layer\" must be an integer from 0 to 31");
        obj.SetLayer(static_cast<int>(it->get<int64_t>()));
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) Fail(path, "\"active\" must be true or false");
        obj.SetActive(it->get<bool>());
    }
}

// {"path": "Stations/GymButton", "active": false, "components": [...]}: the object at that path
// inside the instance (the template's copied children, at any depth) takes these keys as an
// instance does its own.
void SceneReader::ReadOverride(const Json& o, GameObject& instance, const std::string& instancePath) {
    if (!o.is_object()) Fail(instancePath, "an override must be an object, got " + Short(o));
    CheckKeys(*this, o, {"path", "tag", "layer", "active", "transform", "components"}, instancePath,
              "override");
    auto p = o.find("path");
    if (p == o.end() || !p->is_string() || p->get<std::string>().empty())
        Fail(instancePath, "an override needs a \"path\" inside the instance");
    const std::string inside = p->get<std::string>();
    GameObject* target = FindChildByPath(instance, inside);
    // A path that leads back to the instance is refused, since the instance's own keys belong
    // directly in its entry.
    if (!target || target == &instance)
        Fail(instancePath, "override: no object '" + inside + "' inside the instance");
    // Messages show the full path: override "Crate/Inner" in instance A reports as
    // "A/Crate/Inner".
    const std::string path = instancePath + "/" + inside;
    ReadOwnKeys(o, *target, path);
    if (auto it = o.find("transform"); it != o.end()) ReadTransform(*it, *target, path);
    if (auto it = o.find("components"); it != o.end()) ReadComponents(*it, *target, path, true);
}

// Transform values hold no references, so they are applied at once and not queued. Each key has
// its own try block so that the error can name it, as in "transform.position: ...". Missing keys
// keep their current value.
void SceneReader::ReadTransform(const Json& t, GameObject& obj, const std::string& path) {
    if (!t.is_object()) Fail(path, "\"transform\" must be an object");
    CheckKeys(*this, t, {"position", "rotation", "scale"}, path, "transform");
    NoRefs none;
    Transform& tr = obj.transform();
    try {
        if (auto it = t.find("position"); it != t.end()) {
            Vec3 p;
            FieldTraits<Vec3>::Read(p, *it, none);
            tr.SetLocalPosition(p);
        }
    } catch (const FieldError& e) {
        Fail(path, std::string("transform.position: ") + e.what());
    }
    try {
        if (auto it = t.find("rotation"); it != t.end()) {
            Quat q;
            FieldTraits<Quat>::Read(q, *it, none);
            tr.SetLocalRotation(q);
        }
    } catch (const FieldError& e) {
        Fail(path, std::string("transform.rotation: ") + e.what());
    }
    try {
        if (auto it = t.find("scale"); it != t.end()) {
            Vec3 s;
            FieldTraits<Vec3>::Read(s, *it, none);
            tr.SetLocalScale(s);
        }
    } catch (const FieldError& e) {
        Fail(path, std::string("transform.scale: ") + e.what());
    }
}

// Creates or finds the component for each entry, then queues its fields. An unknown field name
// already fails here, in pass one; a bad value fails later, in ReadFields.
void SceneReader::ReadComponents(const Json& list, GameObject& obj, const std::string& path, bool instance) {
    if (!list.is_array()) Fail(path, "\"components\" must be a list");
    for (const Json& cj : list) {
        if (!cj.is_object()) Fail(path, "a component must be an object, got " + Short(cj));
        CheckKeys(*this, cj, {"type", "enabled", "fields"}, path, "component");
        auto typeIt = cj.find("type");
        if (typeIt == cj.end() || !typeIt->is_string())
            Fail(path, "a component needs a \"type\" (its class name)");
        const std::string typeName = typeIt->get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) Fail(path, "unknown component type '" + typeName + "'");
        // Some registered types have no create function and can be found by name but not made from
        // a file.
        if (!type->create) Fail(path, typeName + " cannot be created from a data file");

        Component* c = nullptr;
        if (instance) {
            // On a template instance, a listed class overrides the instance's own component.
            for (Component* existing : obj.components())
                if (&existing->type() == type) {
                    c = existing;
                    break;
                }
        }
        if (!c) c = obj.AddComponent(*type);
        if (!c) Fail(path, typeName + " cannot be created");

        if (auto it = cj.find("enabled"); it != cj.end()) {
            if (!it->is_boolean()) Fail(path, typeName + ".enabled: must be true or false");
            c->SetEnabled(it->get<bool>());
        }
        auto fieldsIt = cj.find("fields");
        if (fieldsIt == cj.end()) continue;
        if (!fieldsIt->is_object()) Fail(path, typeName + ": \"fields\" must be an object");
        for (auto f = fieldsIt->begin(); f != fieldsIt->end(); ++f) {
            void* self = nullptr;
            // Find returns the field's description and sets self to the address it is read into. A
            // class without a field table refuses every name.
            const Field* field = type->fields ? type->fields->Find(f.key(), c, &self) : nullptr;
            if (!field || !self) Fail(path, typeName + " has no field '" + f.key() + "'");
            // The queue stores a pointer to the JSON value, not a copy, so the document must not
            // be changed between the passes either.
            pending_.push_back({c, self, field, &f.value(), path, typeName});
        }
    }
}

// Reads the queue in order and runs checkFields once per run of entries for the same component.
// Take A.Checked.limit = 2, B.Probe.count = 1, B.Checked.limit = -4: the second entry triggers the
// check of A's Checked, the third that of Probe if it has one, and the call after the loop checks
// B's Checked, which fails.
void SceneReader::ReadFields() {
    FileRefs refs(*this);
    const Pending* last = nullptr;
    auto check = [&](const Pending* p) {
        // Null on the first round or for an empty queue, and many types may have no check of their
        // own.
        if (!p || !p->component->type().checkFields) return;
        try {
            p->component->type().checkFields(p->component);
        } catch (const FieldError& e) {
            Fail(p->objectPath, p->typeName + "." + e.what());
        }
    };
    for (const Pending& p : pending_) {
        // A component's fields are listed together: once they are all read, it checks them.
        if (last && last->component != p.component) check(last);
        last = &p;
        try {
            p.field->read(p.self, *p.value, refs);
        } catch (const FieldError& e) {
            // The message is built as type, field and cause, such as "Probe.count: expected an
            // integer".
            Fail(p.objectPath, p.typeName + "." + std::string(p.field->name) + ": " + e.what());
        } catch (const SceneLoadError&) {
            // Already names its file and place, so it passes unchanged. This handler must stand
            // before the one for std::exception, its base, which would wrap it a second time.
            throw;
        } catch (const std::exception& e) {
            Fail(p.objectPath, p.typeName + "." + std::string(p.field->name) + ": " + e.what());
        }
    }
    // The loop checks a component only when the next one begins, so the last one is still open
    // here.
    check(last);
    pending_.clear();
}

// The lookup tables and the queue hold raw pointers to the objects just destroyed, so they are
// emptied with the roots.
void SceneReader::DestroyBuilt() {
    for (GameObject* r : roots_) world_.Destroy(*r);
    roots_.clear();
    keep_.clear();
    paths_.clear();
    ids_.clear();
    pending_.clear();
}

}  // namespace host
