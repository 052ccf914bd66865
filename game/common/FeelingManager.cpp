/*
 * Spawns a copy of an effect template in the current world and schedules its destruction; the
 * shorter overload forwards to the full one.
 */
#include "game/common/FeelingManager.h"

#include "host/core/World.h"

namespace Game::Managers {

host::GameObject* FeelingManager::Show(const host::TemplateRef& effect, host::Vec3 position, float lifetime) {
    return Show(effect, position, host::Quat::identity(), lifetime);
}

host::GameObject* FeelingManager::Show(const host::TemplateRef& effect, host::Vec3 position,
                                       host::Quat rotation, float lifetime, host::GameObject* parent) {
    const host::GameObject* original = effect.Get();
    if (!original) return nullptr;
    host::World& world = host::World::Current();
    host::GameObject& copy = world.Instantiate(*original, position, rotation, parent);
    // Destruction is already scheduled when the pointer is returned, so callers must not keep it
    // past lifetime.
    world.Destroy(copy, lifetime);
    return &copy;
}

}  // namespace Game::Managers
