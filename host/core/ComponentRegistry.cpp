#include <algorithm>
#include <map>
#include <unordered_map>

#include "host/core/ComponentType.h"

namespace host {

namespace {
struct Tables {
    std::map<std::string, const ComponentType*, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};
Tables& Registry() {
    static Tables t;
    return t;
}
}  // namespace

void ComponentRegistry::Add(const ComponentType& type) {
    Registry().byName[type.name] = &type;
    Registry().byType[type.type] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& m = Registry().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto& m = Registry().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [n, t] : Registry().byName) out.push_back(t);
    return out;
}

}  // namespace host
