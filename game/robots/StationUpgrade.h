// What the gym's and the polygon's upgrades share: the player walks to the watching point and
// looks at it, and pop-ins scale an object up from nothing.
#pragma once

#include "host/core/GameObject.h"
#include "host/core/Math.h"

namespace StationUpgrade {

// The player runs to `watchingPos` (0.5 s) while turning to look at it (0.2 s).
void WalkPlayerTo(const host::GameObject* watchingPos);
// Shows `o` and scales it from zero to `to` over 0.2 s (OutBack).
void PopIn(host::GameObject& o, host::Vec3 to);
// Releases the player's movement lock.
void LetPlayerMove();
// Rebuilds the current level's path graph.
void RescanPaths();

}  // namespace StationUpgrade
