/*
 * Keeps the process-wide lookup from a component class's name or C++ type to its descriptor. Add
 * enters a descriptor in two tables, and both Find overloads and All read them back. The tables
 * hold plain pointers, so a descriptor must stay in place for as long as lookups run.
 */
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "host/core/ComponentType.h"

namespace host {

namespace {
struct Tables {
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, const ComponentType*, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};
// Built on the first call, so a registration that runs from a static initializer finds the tables
// constructed.
Tables& Registry() {
    static Tables t;
    return t;
}
std::string FullName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                             std::free);
    return status == 0 && p ? std::string(p.get()) : std::string(type.name());
}
}  // namespace

void ComponentRegistry::Add(const ComponentType& type) {
    Tables& t = Registry();
    auto [it, added] = t.byName.emplace(type.name, &type);
    // The same class again is fine; another class under a name already taken is not, as data
    // files could not tell the two apart.
    if (!added && it->second->type != type.type)
        throw DuplicateComponentName("two component classes are registered as '" + type.name +
                                     "': " + FullName(it->second->type) + " and " + FullName(type.type));
    // Reached only after the name check, so a refused class leaves both tables as they were.
    t.byType[type.type] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& m = Registry().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

namespace detail {
bool IsInstanceOfRegistered(std::string_view className, const Component* c) {
    // Looked up at each call, so the class must be registered before a component is tested against
    // its name.
    const ComponentType* type = ComponentRegistry::Find(className);
    if (!type || !type->isInstance)
        throw FieldError("no component class is registered as " + std::string(className));
    return type->isInstance(c);
}
}  // namespace detail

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
