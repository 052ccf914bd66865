/*
 * Translates between JSON references and objects of the running world, in both directions. Reading
 * parses the reference, resolves it to an object and, for components, picks one on it; writing
 * turns a handle back into a path or a template reference. Bad input throws FieldError, to which
 * the caller adds its own context.
 */
#include "host/scene/WorldRefs.h"

#include <nlohmann/json.hpp>

#include "host/core/World.h"
#include "host/scene/ObjectPath.h"

namespace host {

// Returns an object or throws, never null. Templates need the asset resolver, which may be absent;
// other references are looked up by path in the live world.
GameObject* WorldRefs::Resolve(const ParsedReference& where) {
    if (!where.templatePath.empty()) {
        if (!assets_) throw FieldError("templates cannot be loaded here");
        GameObject* root = assets_->Template(where.templatePath).Get();
        GameObject* obj = root ? FindChildByPath(*root, where.inside) : nullptr;
        if (!obj)
            throw FieldError("template '" + where.templatePath + "' has no object '" + where.inside + "'");
        return obj;
    }
    // Ids are kept by a SceneReader only while it reads its file, so the running world has nothing
    // to look them up in.
    if (where.object[0] == '@')
        throw FieldError("\"" + where.object + "\": ids name objects only inside data files");
    GameObject* obj = FindObjectByPath(world_, where.object);
    if (!obj) throw FieldError("no object at '" + where.object + "'");
    return obj;
}

Ref<GameObject> WorldRefs::ObjectRef(const Json& in) {
    ParsedReference where = ParseReference(in);
    if (where.none) return {};
    if (!where.type.empty())
        throw FieldError("an object reference cannot name a component ('#" + where.type + "')");
    return Ref<GameObject>(Resolve(where));
}

Ref<Component> WorldRefs::ComponentRef(const Json& in, bool (*accepts)(const Component*),
                                       std::string_view wanted) {
    ParsedReference where = ParseReference(in);
    if (where.none) return {};
    GameObject* obj = Resolve(where);
    // The object's full path is passed along as its label for error messages.
    return Ref<Component>(FindComponentOn(*obj, where.type, accepts, wanted, obj->Path()));
}

namespace {
// An object whose scene is not found counts as not stored.
bool InStorage(World& w, const GameObject& obj) {
    Scene* s = w.scene(obj.sceneId());
    return s && s->storage;
}
}  // namespace

// A dead or dying object is written as null. A stored template object becomes {"template": path},
// with "path" added for an object below the template's root. Without a resolver, or if the object
// belongs to no known template, its plain path is used.
Json WorldRefs::ObjectRef(const Ref<GameObject>& ref) const {
    GameObject* obj = ref.Get();
    if (!obj || obj->destroying()) return nullptr;
    if (InStorage(world_, *obj) && assets_) {
        std::string inside;
        std::string path = assets_->TemplatePathOf(*obj, &inside);
        if (!path.empty()) {
            Json out = {{"template", path}};
            if (!inside.empty()) out["path"] = inside;
            return out;
        }
    }
    return obj->Path();
}

Json WorldRefs::ComponentRef(const Ref<Component>& ref) const {
    Component* c = ref.Get();
    if (!c || c->destroying()) return nullptr;
    Json obj = ObjectRef(Ref<GameObject>(&c->gameObject()));
    // An object path takes the type as a suffix, such as "A/B#Spin". A template reference is a
    // JSON object and takes it as a "component" member instead.
    if (obj.is_string()) return obj.get<std::string>() + "#" + std::string(c->typeName());
    obj["component"] = std::string(c->typeName());
    return obj;
}

}  // namespace host
