#include "framework/LifecycleExecutor.h"

#include "framework/ManagerBase.h"
#include "host/core/World.h"

namespace Vantoro::ManagerFramework {

void LifecycleExecutor::Listen(bool status) {
    if (m_ShuttingDown) return;
    Listen_(status);
    if (!faulted()) MB_Listen(status);
    if (!status) ReleaseListening();
}

void LifecycleExecutor::ReleaseSubscription(host::Component& source, const Listening& entry) {
    static_cast<ManagerBase&>(source).Unsubscribe_(entry.token, entry.subscription, entry.priority);
}

void LifecycleExecutor::ReleaseListening() {
    // Released from a moved-out list: a source's unsubscription may reach back into this set.
    std::vector<Listening> entries = std::move(listening_);
    listening_.clear();
    for (const Listening& entry : entries)
        if (host::Component* source = entry.source.Get()) entry.release(*source, entry);
}

void LifecycleExecutor::OnInit() {
    if (Own(Hook::Init) || Init_()) MB_Init();
}

void LifecycleExecutor::OnBegin() {
    if (!Own(Hook::Begin)) Begin_();
    MB_Begin();
}

void LifecycleExecutor::OnTick() {
    if (!Own(Hook::Tick)) Tick_();
    MB_Tick();
}

void LifecycleExecutor::OnFixedTick() {
    if (!Own(Hook::FixedTick)) FixedTick_();
    MB_FixedTick();
}

void LifecycleExecutor::OnLateTick() {
    if (!Own(Hook::LateTick)) LateTick_();
    MB_LateTick();
}

void LifecycleExecutor::OnEnabled() {
    if (!Own(Hook::Enabled)) OnEnabled_();
    MB_OnEnabled();
}

void LifecycleExecutor::OnDisabled() {
    if (!Own(Hook::Disabled)) OnDisabled_();
    MB_OnDisabled();
}

void LifecycleExecutor::OnDestroyed() {
    if (!Own(Hook::Destroyed)) OnDestroyed_();
    // A component stopped by a fault runs no more game code; the framework still lets go.
    if (!faulted()) MB_OnDestroyed();
    // A component destroyed while still listening (say, a manager taken down with its scene)
    // leaves nothing behind on the buses it listened on.
    if (!m_ShuttingDown) ReleaseListening();
}

void LifecycleExecutor::OnQuit() {
    m_ShuttingDown = true;
    if (!Own(Hook::Quit)) OnQuit_();
    MB_OnQuit();
}

void LifecycleExecutor::Destroy(host::GameObject& object, float delay) {
    host::World::Current().Destroy(object, delay);
}

void LifecycleExecutor::Destroy(host::Component& component, float delay) {
    host::World::Current().Destroy(component, delay);
}

void LifecycleExecutor::Destroy(const host::Ref<host::GameObject>& object, float delay) {
    if (host::GameObject* o = object.Get()) host::World::Current().Destroy(*o, delay);
}

}  // namespace Vantoro::ManagerFramework
