// The nearest-target search the fighters share: the entry of a list of scene objects nearest to a
// point, as the soldiers, vehicles, robots and the player pick what to shoot at.
#pragma once

#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace Game::Helpers {

// The entry of list nearest to point by straight-line distance, visited in list order: a later
// entry wins only when strictly nearer, so of equally near ones the first is kept. Destroyed
// entries and except are skipped. None when nothing is left.
host::Ref<host::GameObject> Nearest(const std::vector<host::Ref<host::GameObject>>& list, host::Vec3 point,
                                    const host::GameObject* except = nullptr);

}  // namespace Game::Helpers
