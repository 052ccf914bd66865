// The framework's base component: splits every host hook into an internal stage (for the
// framework's own bases) and a user hook (MB_...), and owns the listening switch.
#pragma once

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Ref.h"

namespace Vantoro::ManagerFramework {

class LifecycleExecutor : public host::Component {
public:
    // Starts or stops listening to bus events: Listen_ then MB_Listen; ignored once quitting.
    void Listen(bool status);
    bool shuttingDown() const { return m_ShuttingDown; }

    void OnInit() override;
    void OnBegin() override;
    void OnTick() override;
    void OnFixedTick() override;
    void OnLateTick() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnQuit() override;

protected:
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
};

}  // namespace Vantoro::ManagerFramework
