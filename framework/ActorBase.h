// What every Actor<T> shares whatever its manager: the Registered flag the manager's registry
// keeps, and the way an actor leaves (stop listening, destroy the component).
#pragma once

#include <cstdint>

#include "framework/LifecycleExecutor.h"

namespace Vantoro::ManagerFramework {

class ManagerBase;

class ActorBase : public LifecycleExecutor {
public:
    bool Registered() const { return registered_; }

    // Framework-internal: Listen(false), then destroys this component.
    void Destroy_();

protected:
    using LifecycleExecutor::Destroy;
    // Warns "Actor destroying...", then Destroy_().
    void Destroy();

private:
    friend class ManagerBase;
    bool registered_ = false;
    // Its places in the manager's registry: every actor, and those of its exact type.
    uint32_t allSlot_ = 0;
    uint32_t typeSlot_ = 0;
};

}  // namespace Vantoro::ManagerFramework
