// A bus handler bound to its target: a member function (or a free function) taking the event's
// argument array. Equal when target and handler are the same, so a subscription built anew for
// unsubscribing matches the one made when subscribing. Small and cheap to call; no allocation.
//
//   manager.Subscribe("GameStatus_Init", Subscription::Of<&UiActor::OnGameInit>(this));
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "host/core/Component.h"
#include "host/core/Field.h"
#include "host/core/GameObject.h"
#include "host/core/Ref.h"
#include "host/core/Value.h"
#include "host/core/World.h"

namespace Vantoro::ManagerFramework {

namespace detail {
// Its address names one handler (a distinct, writable object per handler, never merged).
template <auto Handler>
inline char kHandlerKey = 0;

template <class M>
struct MemberClass;
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) noexcept> {
    using type = C;
};
}  // namespace detail

class Subscription {
public:
    using Handler = void (*)(void* target, host::Args args);

    Subscription() = default;

    // A member function of target: void (C::*)(const host::Args&).
    template <auto Method, class C>
    static Subscription Of(C* target) {
        using Owner = typename detail::MemberClass<decltype(Method)>::type;
        static_assert(std::is_base_of_v<Owner, C>, "the handler is not a member of the target's class");
        Subscription s;
        Owner* owner = target;
        s.target_ = owner;
        s.key_ = &detail::kHandlerKey<Method>;
        s.stub_ = [](void* t, host::Args args) { std::invoke(Method, *static_cast<Owner*>(t), args); };
        s.describe_ = &Describe<Owner>;
        if constexpr (std::is_base_of_v<host::Component, Owner>) s.handle_ = owner->handle();
        return s;
    }
    // A free function: void (*)(const host::Args&).
    template <auto Function>
    static Subscription Of() {
        Subscription s;
        s.key_ = &detail::kHandlerKey<Function>;
        s.stub_ = [](void*, host::Args args) { Function(args); };
        return s;
    }
    // Any function with a context pointer; key and context together identify it.
    static Subscription Of(const void* key, void* context, Handler handler) {
        Subscription s;
        s.target_ = context;
        s.key_ = key;
        s.stub_ = handler;
        return s;
    }

    void operator()(host::Args args) const { stub_(target_, args); }
    // False once the target component has been destroyed or stopped by a fault (always true for
    // other targets).
    bool live() const {
        if (handle_.empty()) return true;
        const host::Component* c = host::detail::ResolveComponent(handle_);
        return c && !c->faulted();
    }
    // The same, with the current world already at hand (null: there is none).
    bool live(const host::World* world) const {
        if (handle_.empty()) return true;
        const host::Component* c = world ? world->ResolveComponent(handle_) : nullptr;
        return c && !c->faulted();
    }
    // The target component; nullptr for other targets or once it is gone.
    host::Component* component() const {
        return handle_.empty() ? nullptr : host::detail::ResolveComponent(handle_);
    }
    bool operator==(const Subscription& o) const {
        return target_ == o.target_ && key_ == o.key_ && handle_ == o.handle_;
    }
    const void* target() const { return target_; }
    bool empty() const { return stub_ == nullptr; }
    // The target as the log names it: "object name (Class)" for a component.
    std::string ToString() const {
        if (!target_) return "(static)";
        if (!describe_ || !live()) return "null";
        return describe_(target_);
    }

private:
    template <class Owner>
    static std::string Describe(const void* t) {
        const Owner* owner = static_cast<const Owner*>(t);
        if constexpr (std::is_base_of_v<host::Component, Owner>) {
            return owner->gameObject().name() + " (" + std::string(owner->typeName()) + ")";
        } else {
            return host::ShortTypeName(typeid(*owner));
        }
    }

    void* target_ = nullptr;
    const void* key_ = nullptr;
    Handler stub_ = nullptr;
    std::string (*describe_)(const void*) = nullptr;
    host::Handle handle_;
};

}  // namespace Vantoro::ManagerFramework
