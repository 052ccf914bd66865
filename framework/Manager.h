// The base of every manager: one live manager per type T (T is the manager class itself),
// registered with CoreManager and reached as T::Instance, with an event bus and actor registry.
//
//   class ProductionLineManager : public Manager<ProductionLineManager> { ... };
//   if (auto* m = ProductionLineManager::Instance.Get()) m->HeadList...
#pragma once

#include "framework/CoreManager.h"
#include "framework/ExecutionOrder.h"
#include "framework/ManagerBase.h"
#include "host/core/Ref.h"
#include "host/core/World.h"

namespace Vantoro::ManagerFramework {

template <class T>
class Manager : public ManagerBase {
public:
    static constexpr int kExecutionOrder = ExecutionOrder::kManager;

    // The live manager of this type; reads as none when there is none or it was destroyed.
    static inline host::Ref<T> Instance;

protected:
    // Registers with CoreManager; a second manager of the type destroys itself.
    bool Init_() override {
        T* self = dynamic_cast<T*>(this);
        if (!self || !CoreManager::Instance_().RegisterManager_<T>(*self)) {
            host::World::Current().Destroy(*this);
            return false;
        }
        Instance = self;
        host::World::Current().DontDestroyOnLoad(gameObject());
        return true;
    }

    void OnDestroyed_() override {
        if (Registered() && CoreManager::IsInitialized()) {
            CoreManager::Instance_().UnregisterManager_<T>(Instance.Get());
            Instance = nullptr;
        }
    }
};

}  // namespace Vantoro::ManagerFramework
