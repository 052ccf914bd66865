// The framework's base component: splits every host hook into an internal stage (for the
// framework's own bases) and a user hook (MB_...), and owns the listening switch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Priority.h"
#include "framework/Subscription.h"
#include "framework/SubscriptionToken.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Ref.h"

namespace Vantoro::ManagerFramework {

class LifecycleExecutor : public host::Component {
public:
    // Starts or stops listening to bus events: Listen_ then MB_Listen; ignored once quitting.
    void Listen(bool status);
    bool shuttingDown() const { return m_ShuttingDown; }

    // The host hooks, closed: game classes override the MB_ hooks (an override of OnInit
    // instead of MB_Init does not compile).
    void OnInit() final;
    void OnBegin() final;
    void OnTick() final;
    void OnFixedTick() final;
    void OnLateTick() final;
    void OnEnabled() final;
    void OnDisabled() final;
    void OnDestroyed() final;
    void OnQuit() final;

    // Host hooks that a class may take over.
    enum class Hook : uint16_t {
        Init = 1 << 0,
        Begin = 1 << 1,
        Tick = 1 << 2,
        FixedTick = 1 << 3,
        LateTick = 1 << 4,
        Enabled = 1 << 5,
        Disabled = 1 << 6,
        Destroyed = 1 << 7,
        Quit = 1 << 8,
    };

    // The per-frame hooks T uses: those whose user hook or internal stage it overrides.
    template <class T>
    static constexpr uint8_t FrameHooksOf() {
        using Hook = void (LifecycleExecutor::*)();
        uint8_t hooks = 0;
        // A hook T cannot name here (an override T made private) counts as used.
        if constexpr (
            !requires { requires std::is_same_v<decltype(&T::MB_FixedTick), Hook>; } ||
            !requires { requires std::is_same_v<decltype(&T::FixedTick_), Hook>; })
            hooks |= host::kFixedTickHook;
        if constexpr (
            !requires { requires std::is_same_v<decltype(&T::MB_Tick), Hook>; } ||
            !requires { requires std::is_same_v<decltype(&T::Tick_), Hook>; })
            hooks |= host::kTickHook;
        if constexpr (
            !requires { requires std::is_same_v<decltype(&T::MB_LateTick), Hook>; } ||
            !requires { requires std::is_same_v<decltype(&T::LateTick_), Hook>; })
            hooks |= host::kLateTickHook;
        return hooks;
    }

    // How many subscriptions and UI listeners this component's listening set holds.
    size_t listeningCount() const { return listening_.size(); }

protected:
    // From the constructor of a class that takes over a host hook: that hook then runs only the
    // class's own user hook (MB_Begin for Hook::Begin), never the framework's internal stage.
    // A manager that takes over its begin hook, for one, never starts listening.
    void TakeOver(Hook hook) { takenOver_ |= static_cast<uint16_t>(hook); }

    // One line per subscription, inside MB_Listen(true): subscribes Method (a member of the
    // calling class taking the event's argument array) to managerEvent on manager and keeps it
    // in this component's listening set, which Listen(false) releases whole after
    // MB_Listen(false). A missing manager subscribes nothing.
    //
    //   if (status) On<&PlayerControllerActor::OnGameStart>(GameManager::Instance, "GameStatus_Start");
    template <auto Method, class M>
    void On(M* manager, std::string_view managerEvent, Priority priority = Priority::Medium) {
        using Owner = typename detail::MemberClass<decltype(Method)>::type;
        static_assert(std::is_base_of_v<LifecycleExecutor, Owner>,
                      "the handler is not a member of a framework component");
        if (!manager) return;
        const Subscription subscription = Subscription::Of<Method>(static_cast<Owner*>(this));
        const SubscriptionToken token = manager->Subscribe_(managerEvent, subscription, priority);
        listening_.push_back(Listening{host::Ref<host::Component>(manager), subscription, token, priority, 0,
                                       &ReleaseSubscription});
    }
    template <auto Method, class M>
    requires std::is_base_of_v<host::Component, M>
    void On(M& manager, std::string_view managerEvent, Priority priority = Priority::Medium) {
        On<Method>(&manager, managerEvent, priority);
    }
    template <auto Method, class M>
    void On(const host::Ref<M>& manager, std::string_view managerEvent,
            Priority priority = Priority::Medium) {
        On<Method>(manager.Get(), managerEvent, priority);
    }
    // A click listener on a UI element with an onClick event (a button), kept in the same set;
    // none when the element is missing. The listener is bound to this component.
    //
    //   OnClick(btn_Play, [this] { BtnClick_Play(); });
    template <class B, class F>
    void OnClick(const host::Ref<B>& button, F&& listener) {
        B* b = button.Get();
        if (!b) return;
        const int id = b->onClick.AddListener(std::forward<F>(listener), Self());
        listening_.push_back(Listening{host::Ref<host::Component>(b),
                                       {},
                                       {},
                                       Priority::Medium,
                                       id,
                                       [](host::Component& source, const Listening& entry) {
                                           static_cast<B&>(source).onClick.RemoveListener(entry.listener);
                                       }});
    }

    // The host's destruction, reachable by its plain name from inside game classes.
    static void Destroy(host::GameObject& object, float delay = 0);
    static void Destroy(host::Component& component, float delay = 0);
    static void Destroy(const host::Ref<host::GameObject>& object, float delay = 0);

    // User hooks.
    virtual void MB_Listen(bool /*status*/) {}
    virtual void MB_Init() {}
    virtual void MB_FixedTick() {}
    virtual void MB_LateTick() {}
    virtual void MB_OnQuit() {}
    virtual void MB_OnDestroyed() {}
    virtual void MB_OnDisabled() {}
    virtual void MB_OnEnabled() {}
    virtual void MB_Begin() {}
    virtual void MB_Tick() {}

    // Internal stages, overridden by Manager<T> and Actor<T> only.
    virtual void Listen_(bool /*status*/) {}
    // False skips MB_Init.
    virtual bool Init_() { return true; }
    virtual void FixedTick_() {}
    virtual void LateTick_() {}
    virtual void OnQuit_() {}
    virtual void OnDestroyed_() {}
    virtual void OnDisabled_() {}
    virtual void OnEnabled_() {}
    virtual void Begin_() {}
    virtual void Tick_() {}

    // Set when the application quits; never reset.
    bool m_ShuttingDown = false;

private:
    // One entry of the listening set: where it was made and how to take it back.
    struct Listening {
        host::Ref<host::Component> source;  // the manager or the UI element
        Subscription subscription;
        SubscriptionToken token;
        Priority priority;
        int listener;  // a UI listener's id
        void (*release)(host::Component& source, const Listening& entry);
    };
    bool Own(Hook hook) const { return (takenOver_ & static_cast<uint16_t>(hook)) != 0; }
    static void ReleaseSubscription(host::Component& source, const Listening& entry);
    // Takes back every entry of the set from its source; sources already gone are skipped.
    void ReleaseListening();

    std::vector<Listening> listening_;
    uint16_t takenOver_ = 0;
};

}  // namespace Vantoro::ManagerFramework
