/*
 * Both ways out end in Destroy_(), which stops listening before it asks the world to destroy the
 * component.
 */
#include "framework/ActorBase.h"

#include "framework/CoreManager.h"
#include "host/core/World.h"

namespace Vantoro::ManagerFramework {

void ActorBase::Destroy_() {
    Listen(false);
    CoreManager::Log(LogLevel::Info, "Listen status: False");
    host::World::Current().Destroy(*this);
}

void ActorBase::Destroy() {
    CoreManager::Log(LogLevel::Warning, "Actor destroying...");
    Destroy_();
}

}  // namespace Vantoro::ManagerFramework
