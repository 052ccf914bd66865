// Generational handles to scene objects and components. A handle to something destroyed reads
// as none; dereferencing it throws DeadReference instead of touching freed memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace host {

class GameObject;
class Component;

struct Handle {
    uint32_t slot = 0;
    uint32_t serial = 0;  // 0 means none; serials are unique for the whole process
    constexpr bool operator==(const Handle&) const = default;
    constexpr bool empty() const { return serial == 0; }
};

class DeadReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {
GameObject* ResolveObject(Handle h);
Component* ResolveComponent(Handle h);
Handle HandleOf(const GameObject* obj);
Handle HandleOf(const Component* c);
[[noreturn]] void ThrowDeadReference(const char* what);
}  // namespace detail

template <class T>
class Ref {
    static_assert(!std::is_const_v<T>);

public:
    using element_type = T;

    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    constexpr explicit Ref(Handle h) : h_(h) {}
    Ref(T* p) : h_(p ? detail::HandleOf(p) : Handle{}) {}
    Ref(T& p) : h_(detail::HandleOf(&p)) {}
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& o) : h_(o.handle()) {}

    // The object, or nullptr when it is gone (or was never set).
    T* Get() const {
        if (h_.serial == 0) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::ResolveObject(h_);
        } else {
            return static_cast<T*>(detail::ResolveComponent(h_));
        }
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    bool alive() const { return Get() != nullptr; }
    explicit operator bool() const { return alive(); }
    // Destroyed and never-set references both compare equal to nullptr.
    bool operator==(std::nullptr_t) const { return !alive(); }
    bool operator==(const Ref& o) const { return h_ == o.h_; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return h_ == o.handle();
    }
    bool operator==(const T* p) const { return p ? h_ == detail::HandleOf(p) : !alive(); }

    Handle handle() const { return h_; }
    void reset() { h_ = {}; }

private:
    T* Checked() const {
        T* p = Get();
        if (!p)
            detail::ThrowDeadReference(h_.serial == 0 ? "empty reference"
                                                      : "reference to a destroyed object");
        return p;
    }
    Handle h_;
};

// Converts a component reference to a more derived type; none when the component is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    if constexpr (std::is_base_of_v<T, U>) {
        return Ref<T>(r.handle());
    } else {
        U* p = r.Get();
        return p && dynamic_cast<T*>(p) ? Ref<T>(r.handle()) : Ref<T>();
    }
}

// The component a reference leads to, as a plain Component (nullptr when gone): for code that
// sees T only declared and needs no more of it than its object, its siblings or an interface.
template <class T>
Component* ComponentOf(const Ref<T>& r) {
    static_assert(!std::is_same_v<T, GameObject>, "a scene object is not a component");
    return Ref<Component>(r.handle()).Get();
}

// Drops references to destroyed things, keeping the order of the rest.
template <class T>
void Prune(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r.alive(); }),
               list.end());
}

}  // namespace host

template <class T>
struct std::hash<host::Ref<T>> {
    size_t operator()(const host::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>()((uint64_t(r.handle().slot) << 32) | r.handle().serial);
    }
};
