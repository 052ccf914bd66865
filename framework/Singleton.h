// A component type with one instance, made on demand and kept across scene loads, reached
// without the manager registry. Once the instance is destroyed or the application quits, no
// instance is handed out again (for the rest of the process).
//
//   class AudioBank : public Vantoro::Helpers::Singleton<AudioBank> { ... };
//   if (AudioBank* bank = AudioBank::Instance()) ...
#pragma once

#include <mutex>
#include <string>

#include "host/core/Component.h"
#include "host/core/Field.h"
#include "host/core/Log.h"
#include "host/core/Ref.h"
#include "host/core/World.h"

namespace Vantoro::Helpers {

template <class T>
class Singleton : public host::Component {
public:
    // The one T: the recorded one, else one found in the loaded scenes, else a new object
    // "<full name of T> (Singleton)". nullptr, with a warning, after shutdown.
    static T* Instance() {
        if (m_ShuttingDown) {
            host::Log::Warning("[Singleton] Instance '" + host::DemangledName(typeid(T)) +
                               "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Instance.alive()) {
            host::World& world = host::World::Current();
            if (T* found = world.FindObjectOfType<T>()) {
                m_Instance = found;
            } else {
                host::GameObject& object =
                    world.CreateObject(host::DemangledName(typeid(T)) + " (Singleton)");
                m_Instance = object.template AddComponent<T>();
                world.DontDestroyOnLoad(object);
            }
        }
        return m_Instance.Get();
    }

    // Subclasses that override these call the base too.
    void OnDestroyed() override { m_ShuttingDown = true; }
    void OnQuit() override { m_ShuttingDown = true; }

private:
    static inline bool m_ShuttingDown = false;
    static inline std::mutex m_Lock;
    static inline host::Ref<T> m_Instance;
};

}  // namespace Vantoro::Helpers
