#include "game/common/FeelingManager.h"

#include "host/core/World.h"

namespace Game::Managers {

host::GameObject* FeelingManager::Show(const host::TemplateRef& effect, host::Vec3 position, float lifetime) {
    const host::GameObject* original = effect.Get();
    if (!original) return nullptr;
    host::World& world = host::World::Current();
    host::GameObject& copy = world.Instantiate(*original, position, host::Quat::identity());
    world.Destroy(copy, lifetime);
    return &copy;
}

}  // namespace Game::Managers
