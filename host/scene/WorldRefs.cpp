#include "host/scene/WorldRefs.h"

#include "host/core/World.h"
#include "host/scene/ObjectPath.h"

namespace host {

GameObject* WorldRefs::Resolve(const ReferenceSpec& spec) {
    if (!spec.templatePath.empty()) {
        if (!assets_) throw FieldError("templates cannot be loaded here");
        GameObject* root = assets_->Template(spec.templatePath).Get();
        GameObject* obj = root ? FindChildByPath(*root, spec.inside) : nullptr;
        if (!obj)
            throw FieldError("template '" + spec.templatePath + "' has no object '" + spec.inside + "'");
        return obj;
    }
    if (spec.object[0] == '@')
        throw FieldError("\"" + spec.object + "\": ids name objects only inside data files");
    GameObject* obj = FindObjectByPath(world_, spec.object);
    if (!obj) throw FieldError("no object at '" + spec.object + "'");
    return obj;
}

Ref<GameObject> WorldRefs::ObjectRef(const Json& in) {
    ReferenceSpec spec = ParseReference(in);
    if (spec.none) return {};
    if (!spec.type.empty())
        throw FieldError("an object reference cannot name a component ('#" + spec.type + "')");
    return Ref<GameObject>(Resolve(spec));
}

Ref<Component> WorldRefs::ComponentRef(const Json& in, bool (*accepts)(const Component*),
                                       std::string_view wanted) {
    ReferenceSpec spec = ParseReference(in);
    if (spec.none) return {};
    GameObject* obj = Resolve(spec);
    return Ref<Component>(FindComponentOn(*obj, spec.type, accepts, wanted, obj->Path()));
}

namespace {
bool InStorage(World& w, const GameObject& obj) {
    Scene* s = w.scene(obj.sceneId());
    return s && s->storage;
}
}  // namespace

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
    if (obj.is_string()) return obj.get<std::string>() + "#" + std::string(c->typeName());
    obj["component"] = std::string(c->typeName());
    return obj;
}

}  // namespace host
