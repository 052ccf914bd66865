// What the host knows of a component class: its name, execution order, factory, field table
// and which per-frame hooks it overrides. Registered classes can be named in data files.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/core/Field.h"

namespace host {

class Component;
class Collider;

// The per-frame hooks, as bits of ComponentType::frameHooks.
enum FrameHook : uint8_t {
    kFixedTickHook = 1 << 0,
    kTickHook = 1 << 1,
    kLateTickHook = 1 << 2,
    kAllFrameHooks = kFixedTickHook | kTickHook | kLateTickHook,
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    int executionOrder = 0;
    std::unique_ptr<Component> (*create)() = nullptr;
    const FieldTable* fields = nullptr;
    bool (*isInstance)(const Component*) = nullptr;
    // The per-frame hooks the class uses; the frame visits a component only in those stages.
    uint8_t frameHooks = kAllFrameHooks;
    // A class with `void CheckFields() const` refuses values it cannot work with, once a data
    // file or the console has set its fields, by throwing FieldError("field: why").
    void (*checkFields)(const Component*) = nullptr;
};

// The descriptor of T, made on first use; registered or not.
template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = ShortTypeName(typeid(T));
        t.type = typeid(T);
        t.executionOrder = T::kExecutionOrder;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        t.fields = &T::Fields();
        t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        t.frameHooks = T::template FrameHooksOf<T>();
        if constexpr (requires(const T& c) { c.CheckFields(); })
            t.checkFields = [](const Component* c) { static_cast<const T*>(c)->CheckFields(); };
        return t;
    }();
    return type;
}

// Two component classes registered under one name.
class DuplicateComponentName : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The component classes that data files, the console and the dump can name. Registering a
// second class under a name already taken throws DuplicateComponentName.
class ComponentRegistry {
public:
    template <class T>
    static void Register() {
        Add(ComponentTypeOf<T>());
    }
    static void Add(const ComponentType& type);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    // Every registered class, in name order.
    static std::vector<const ComponentType*> All();
};

}  // namespace host
