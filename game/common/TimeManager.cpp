/*
 * Builds the game's delays from tweens on the manager's own object, which Get finds or creates on
 * demand. After and Steps bind their tweens to the calling component.
 */
#include "game/common/TimeManager.h"

#include "host/core/GameObject.h"
#include "host/core/World.h"

namespace Game::Managers {

TimeManager& TimeManager::Get() {
    if (TimeManager* tm = Instance.Get()) return *tm;
    host::World& world = host::World::Current();
    // The world is searched before anything is created, so a manager that is present but not
    // registered as Instance is reused.
    if (auto* found = world.FindObjectOfType<TimeManager>(true)) return *found;
    return *world.CreateObject("[TimeManager]").AddComponent<TimeManager>();
}

host::Tween TimeManager::Timer(float seconds) {
    return host::Tween::MoveX(Get().gameObject(), 0, seconds);
}

host::Sequence TimeManager::Steps(const host::Component& owner) {
    return host::Sequence(host::Sequence::Create().SetOwner(owner));
}

host::Tween TimeManager::After(const host::Component& owner, float seconds, std::function<void()> action) {
    return Timer(seconds).SetOwner(owner).OnComplete(std::move(action));
}

}  // namespace Game::Managers
