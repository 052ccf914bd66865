// A scene object: name, tag, layer, active flag, a transform, children by index and its
// components. Created, found and destroyed through the World.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/core/BlockPool.h"
#include "host/core/Component.h"
#include "host/core/ComponentType.h"
#include "host/core/Ref.h"
#include "host/core/Transform.h"

namespace host {

class World;

namespace detail {
// Whether a component is a T (its class is T or derives from it), asked of the language once per
// class and thread: a failed dynamic_cast walks the class tree comparing names, and lookups by
// type ask it of every component of an object.
template <class T>
bool IsA(const Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        struct Seen {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        static thread_local std::array<Seen, 64> seen;  // by class, slots shared on a clash
        const std::type_info* type = &typeid(*c);
        Seen& s = seen[(reinterpret_cast<uintptr_t>(type) >> 4) % seen.size()];
        if (s.type != type) s = {type, dynamic_cast<const T*>(c) != nullptr};
        return s.is;
    }
}

// c as a T, once IsA<T>(c) holds.
template <class T>
T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

class GameObject {
public:
    using ChildList = PooledVector<GameObject*>;
    using ComponentList = PooledVector<Component*>;

    // Scene objects come and go all the time (shots, effects): their memory is recycled.
    static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* block, size_t bytes) noexcept { BlockPool::Free(block, bytes); }

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) {
        if (layer_ == l) return;
        layer_ = l;
        transform_.NotifyWatcher();
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const ChildList& children() const { return children_; }
    // "Root/Child/Grandchild", by names.
    std::string Path() const;

    Ref<GameObject> ref() const { return Ref<GameObject>(handle_); }
    Handle handle() const { return handle_; }
    int sceneId() const { return sceneId_; }
    bool destroying() const { return destroying_; }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(ComponentTypeOf<T>()));
    }
    Component* AddComponent(const ComponentType& type);
    // Adds a component made by the caller (for classes without a default constructor).
    Component* AddComponent(std::unique_ptr<Component> c, const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (Component* c : components_)
            if (detail::IsA<T>(c) && !c->destroying()) return detail::As<T>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (detail::IsA<T>(c) && !c->destroying()) out.push_back(detail::As<T>(c));
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    GameObject() : transform_(this) {}

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    int sceneId_ = 0;
    Handle handle_;
    GameObject* parent_ = nullptr;  // next to the transform: a move reads both
    Transform transform_;
    ChildList children_;
    ComponentList components_;  // owned; deleted by the World
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace host
