// Reaches the one T placed in the loaded scenes, without creating anything; complains when the
// scenes hold more than one.
#pragma once

#include <vector>

#include "host/core/Component.h"
#include "host/core/Log.h"
#include "host/core/Ref.h"
#include "host/core/World.h"

namespace Vantoro::Helpers {

template <class T>
class SceneInstanceHelper : public host::Component {
public:
    // The stored T, else the first T found in the loaded scenes (then stored), else nullptr.
    static T* Instance() {
        if (!instance_.alive()) {
            std::vector<T*> found = host::World::Current().FindObjectsOfType<T>();
            if (found.size() > 1)
                host::Log::Error(
                    "[SceneInstanceHelper] Something went really wrong  - there should never be more than 1 "
                    "same script! Reopening the scene might fix it.");
            instance_ = found.empty() ? nullptr : found.front();
        }
        return instance_.Get();
    }

private:
    static inline host::Ref<T> instance_;
};

}  // namespace Vantoro::Helpers
