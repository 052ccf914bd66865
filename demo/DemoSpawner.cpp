/*
 * Adds up frame time and, once the interval is reached, places one copy of the template if the
 * list of live copies has room.
 */
#include "demo/DemoSpawner.h"

#include "host/core/World.h"

namespace demo {

void DemoSpawner::OnTick() {
    host::World& w = host::World::Current();
    host::Prune(spawned);
    wait_ += w.time().deltaTime;
    if (wait_ + 1e-6f < interval || !prefab) return;
    // Reset before the limit check, so a full list waits another whole interval.
    wait_ = 0;
    if (static_cast<int32_t>(spawned.size()) >= maxCount) return;
    host::Vec3 at = transform().position() +
                    host::Vec3{w.random().Range(-radius, radius), 0, w.random().Range(-radius, radius)};
    host::GameObject& copy =
        w.Instantiate(*prefab.Get(), at, prefab.Get()->transform().localRotation(), parent.Get());
    spawned.push_back(copy.ref());
}

}  // namespace demo
