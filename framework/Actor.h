// The base of every component that belongs to a manager T: finds T through CoreManager,
// registers in its actor registry, listens from its creation hook and pushes events to T's bus.
//
//   class HeadCreatorAreaActor : public Actor<ProductionLineManager> {
//       void Pay() { Push("OnHeadCreate", Self()); }
//   };
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/ActorBase.h"
#include "framework/CoreManager.h"
#include "host/core/Ref.h"
#include "host/core/Value.h"
#include "host/core/World.h"

namespace Vantoro::ManagerFramework {

template <class T>
class Actor : public ActorBase {
public:
    // The manager of this actor class (shared by all actors of T); none before the first
    // actor found it, or once it was destroyed.
    static const host::Ref<T>& Manager() { return manager_; }

protected:
    // Asks the manager to publish managerEvent with these arguments (possibly none); the
    // arguments are passed as an array built on the stack. False when the manager refused or
    // is gone.
    template <class... Ts>
    requires(std::is_constructible_v<host::Value, Ts&&>&&...) bool Push(std::string_view managerEvent,
                                                                        Ts&&... arguments) {
        const std::array<host::Value, sizeof...(Ts)> values{host::Value(std::forward<Ts>(arguments))...};
        return Push(managerEvent, host::Args(values.data(), values.size()));
    }
    bool Push(std::string_view managerEvent, std::initializer_list<host::Value> arguments) {
        return Push(managerEvent, host::Args(arguments.begin(), arguments.size()));
    }
    bool Push(std::string_view managerEvent, host::Args arguments) {
        T* manager = manager_.Get();
        const bool result = manager && manager->OnPull_(*this, managerEvent, arguments);
        if (CoreManager::ShowLogs())
            CoreManager::Log(LogLevel::Info,
                             std::string("Push status: ") + (result ? "True" : "False") +
                                 " , ManagerEvent: \"" + std::string(managerEvent) + "\"",
                             arguments);
        return result;
    }

    // Finds the manager (or destroys this actor when there is none), registers and listens.
    bool Init_() override {
        if (!manager_.alive()) manager_ = CoreManager::Instance_().GetManager_<T>();
        T* manager = manager_.Get();
        if (!manager) {
            host::World::Current().Destroy(*this);
            return false;
        }
        manager->RegisterActor_(*this);
        Listen(true);
        CoreManager::Log(LogLevel::Info, "Listen status: True");
        return true;
    }

    void OnDestroyed_() override {
        if (!Registered() || !T::Instance.alive()) return;
        if (T* manager = manager_.Get()) manager->UnregisterActor_(*this);
    }

private:
    static inline host::Ref<T> manager_;
};

}  // namespace Vantoro::ManagerFramework
