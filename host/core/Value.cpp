/*
 * Names the kind held in a Value for error messages, widens an int for float readers and renders
 * any kind as log text.
 */
#include "host/core/Value.h"

#include "host/core/Component.h"
#include "host/core/GameObject.h"

namespace host {

const char* Value::kindName() const {
    // Indexed by the variant's index, so the order must match Storage: index 2 is int32_t and
    // reads "int". A new alternative needs its name at the same place.
    static const char* names[] = {"none",   "bool",   "int",       "float",
                                  "string", "object", "component", "plain object"};
    return names[v_.index()];
}

float Value::AsFloat() const {
    // Ints beyond 2^24 in size may round, as a float cannot hold them all.
    if (auto* i = std::get_if<int32_t>(&v_)) return static_cast<float>(*i);
    return Get<float>("float");
}

std::string Value::ToString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", f);
            return buf;
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Ref<GameObject>& o) const { return o ? o->name() : "null"; }
        std::string operator()(const Ref<Component>& c) const {
            return c ? c->gameObject().name() + " (" + std::string(c->typeName()) + ")" : "null";
        }
        std::string operator()(const PlainRef& p) const { return p.type ? p.type->name() : "plain object"; }
    };
    return std::visit(Visitor{}, v_);
}

}  // namespace host
