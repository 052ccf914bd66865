// The shared timer: every delayed action of the game is a tween that moves this manager's scene
// object along x to 0 over the wait and acts in the tween's callbacks. The object stays at x = 0,
// so nothing visible moves, and killing all tweens cancels every pending wait.
//
//   TimeManager::After(*this, 1.0f, [this] { text->gameObject().SetActive(true); });
//   TimeManager::Steps(*this).AppendInterval(3).AppendCallback([this] { Next(); }).AppendInterval(3)...
#pragma once

#include <functional>

#include "framework/Manager.h"
#include "host/core/Component.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tween.h"

namespace Game::Managers {

class TimeManager : public Vantoro::ManagerFramework::Manager<TimeManager> {
public:
    // Runs `action` once `seconds` (scaled time) have passed, bound to `owner`: skipped when the
    // owner has been destroyed by then, cancelled by killing all tweens. Returns the timer tween.
    static host::Tween After(const host::Component& owner, float seconds, std::function<void()> action);
    // A bare timer tween of `seconds`, for waits that set their own callbacks and owner.
    static host::Tween Timer(float seconds);
    // A chain of waits as one timeline (a sequence) bound to `owner`, skipped and cancelled as
    // After is; each step runs at the sum of the waits before it (docs/architecture.md, Waits).
    static host::Sequence Steps(const host::Component& owner);

    // The live manager; made on a new object "[TimeManager]" when the scene has none.
    static TimeManager& Get();
};

}  // namespace Game::Managers
