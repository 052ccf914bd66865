// The base of every component: belongs to one scene object and receives the host hooks at the
// moments the frame lays out (creation, begin, ticks, enabling, destruction, quit, contacts).
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "host/core/BlockPool.h"
#include "host/core/ComponentType.h"
#include "host/core/Field.h"
#include "host/core/Ref.h"

namespace host {

class GameObject;
class Transform;
class Collider;
class World;

class Component {
public:
    static constexpr int kExecutionOrder = 0;
    static const FieldTable& Fields();

    Component() = default;
    virtual ~Component();
    // Components come and go with their objects all the time: their memory is recycled (a
    // component is freed with its own class's size, through the virtual destructor).
    static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* block, size_t bytes) noexcept { BlockPool::Free(block, bytes); }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Ref<GameObject> gameObjectRef() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    // Destroy() was called on this component or its object; it gets no further hooks.
    bool destroying() const { return destroying_; }
    // An error escaped one of its hooks, handlers, callbacks or routines: it is stopped (disabled
    // for good; of its hooks only the destruction hook still runs, to let go of what it holds).
    bool faulted() const { return faulted_; }
    // OnBegin has run (a component made this frame begins at the start of the next).
    bool begun() const { return begun_; }

    const ComponentType& type() const { return *type_; }
    std::string_view typeName() const { return type_->name; }
    int executionOrder() const { return type_->executionOrder; }
    Ref<Component> Self() const { return Ref<Component>(handle_); }
    Handle handle() const { return handle_; }

    template <class T>
    T* GetComponent() const;

    // The per-frame hooks (FrameHook bits) that T overrides. A class that routes the host hooks
    // to hooks of its own hides this with a version that looks at those.
    template <class T>
    static constexpr uint8_t FrameHooksOf() {
        using Hook = void (Component::*)();
        uint8_t hooks = 0;
        // A hook T cannot name here (an override T made private) counts as used.
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnFixedTick), Hook>; })
            hooks |= kFixedTickHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTick), Hook>; }) hooks |= kTickHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnLateTick), Hook>; })
            hooks |= kLateTickHook;
        return hooks;
    }

    // Host hooks; the world calls them in the frame's stages.
    virtual void OnInit() {}
    virtual void OnBegin() {}
    virtual void OnTick() {}
    virtual void OnFixedTick() {}
    virtual void OnLateTick() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnQuit() {}
    // Contacts, delivered by the physics step to the components of both objects.
    virtual void OnZoneEnter(Collider& /*other*/) {}
    virtual void OnZoneStay(Collider& /*other*/) {}
    virtual void OnZoneExit(Collider& /*other*/) {}
    // A named event of a playing animation state.
    virtual void OnAnimationEvent(std::string_view /*name*/) {}

private:
    friend class World;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    Handle handle_;
    uint64_t seq_ = 0;
    bool enabled_ = true;
    bool inited_ = false;  // OnInit has run
    bool begun_ = false;   // OnBegin has run
    bool live_ = false;    // OnEnabled ran last (enabled in an active object)
    bool destroying_ = false;
    bool queuedBegin_ = false;
    bool faulted_ = false;
    bool hooked_ = false;  // in the frame's hook lists (or on its way there)
};

}  // namespace host
