/*
 * Parses the reference syntax and finds the objects and components that it names. ParseReference
 * looks at the JSON value alone and needs no World; its parts are resolved by separate calls.
 * FindObjectByPath matches the first name against scene roots and leaves the rest to
 * FindChildByPath, and FindComponentOn then picks a component on the object. A missing object
 * gives nullptr, while a malformed reference or an unsuitable component throws FieldError.
 */
#include "host/scene/ObjectPath.h"

#include <nlohmann/json.hpp>

#include "host/core/ComponentType.h"
#include "host/core/World.h"

namespace host {

namespace {
std::string Short(const Json& j) {
    std::string s = j.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Splits at the last '#', so an earlier one stays in the object part: "A#1#Spin" gives object
// "A#1" and type "Spin". A single '#' in first place does not split, and the whole text is the
// object.
void SplitType(const std::string& text, ParsedReference& where) {
    size_t hash = text.rfind('#');
    // "@id" alone has no type; "@id#Type" has.
    if (hash != std::string::npos && hash > 0) {
        where.object = text.substr(0, hash);
        where.type = text.substr(hash + 1);
        if (where.type.empty())
            throw FieldError("reference \"" + text + "\" ends in '#' without a component class");
    } else {
        where.object = text;
    }
    if (where.object.empty()) throw FieldError("empty reference");
}
}  // namespace

ParsedReference ParseReference(const Json& in) {
    ParsedReference where;
    if (in.is_null()) {
        where.none = true;
        return where;
    }
    if (in.is_string()) {
        SplitType(in.get<std::string>(), where);
        return where;
    }
    if (in.is_object()) {
        // The size is compared as well, so an object with an extra or misspelt key falls through
        // to the error instead of having that key ignored.
        if (in.size() == 1 && in.contains("ref") && in["ref"].is_string()) {
            SplitType(in["ref"].get<std::string>(), where);
            return where;
        }
        if (in.contains("template") && in["template"].is_string() &&
            (in.size() == 1 || (in.size() == 2 && in.contains("path") && in["path"].is_string()))) {
            where.templatePath = in["template"].get<std::string>();
            if (in.contains("path")) where.inside = in["path"].get<std::string>();
            if (where.templatePath.empty()) throw FieldError("empty template path");
            return where;
        }
    }
    throw FieldError(
        "expected a reference (\"Path/To/Object\", \"@id\", \"path#Type\", {\"template\": path} or null), "
        "got " +
        Short(in));
}

// Takes the first live child of that name and does not go back: with two siblings "A" where the
// second alone holds "B", "A/B" gives nullptr. A trailing slash is harmless, as "A/" leaves an
// empty rest.
GameObject* FindChildByPath(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        GameObject* next = nullptr;
        for (GameObject* ch : at->children())
            if (!ch->destroying() && ch->name() == name) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

GameObject* FindObjectByPath(World& world, std::string_view path) {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& s : world.scenes()) {
        if (s->storage || !s->loaded) continue;
        for (GameObject* r : s->roots) {
            if (r->destroying() || r->name() != head) continue;
            // Unlike the child search, this goes on to the next root of the same name when the
            // rest of the path is not found below this one.
            if (GameObject* found = FindChildByPath(*r, rest)) return found;
        }
    }
    return nullptr;
}

Component* FindComponentOn(GameObject& obj, std::string_view type, bool (*accepts)(const Component*),
                           std::string_view wanted, const std::string& label) {
    if (type.empty()) {
        for (Component* c : obj.components())
            if (!c->destroying() && accepts(c)) return c;
        throw FieldError(label + " has no " + std::string(wanted) + " component");
    }
    const ComponentType* registered = ComponentRegistry::Find(type);
    for (Component* c : obj.components()) {
        if (c->destroying()) continue;
        // The exact name also matches a class that is not registered; isInstance needs the
        // registered type. The first match decides: if `accepts` refuses it, the call throws
        // without trying later components.
        if (c->typeName() == type || (registered && registered->isInstance(c))) {
            if (!accepts(c))
                throw FieldError(label + "#" + std::string(type) + " is not a " + std::string(wanted));
            return c;
        }
    }
    throw FieldError(label + " has no " + std::string(type) + " component");
}

}  // namespace host
