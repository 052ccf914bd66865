/*
 * One linear pass keeps the smallest distance so far and the entry that gave it, starting from
 * infinity so that the first usable entry is accepted at any finite distance.
 */
#include "game/common/Nearest.h"

#include <limits>

namespace Game::Helpers {

host::Ref<host::GameObject> Nearest(const std::vector<host::Ref<host::GameObject>>& list, host::Vec3 point,
                                    const host::GameObject* except) {
    float best = std::numeric_limits<float>::infinity();
    host::Ref<host::GameObject> found;
    for (const auto& entry : list) {
        const host::GameObject* o = entry.Get();
        // The null test must come first, because o is dereferenced just below.
        if (!o || o == except) continue;
        const float d = host::Distance(point, o->transform().position());
        if (d < best) {
            best = d;
            found = entry;
        }
    }
    return found;
}

}  // namespace Game::Helpers
