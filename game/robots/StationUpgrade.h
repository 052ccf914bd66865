// What the gym's and the polygon's upgrades share: the player walks to the watching point and
// looks at it, pop-ins scale an object up from nothing, and each revealed item shows the item
// pop-up effect.
#pragma once

#include "host/core/GameObject.h"
#include "host/core/Math.h"

namespace StationUpgrade {

// The player runs to `watchingPos` (0.5 s) while turning to look at it (0.2 s).
void WalkPlayerTo(const host::GameObject* watchingPos);
// Shows `o` and scales it from zero to `to` over 0.2 s (OutBack).
void PopIn(host::GameObject& o, host::Vec3 to);
// The item pop-up effect at `item`'s position for 1 s (none while its template is unset).
void ShowItemPopUp(const host::GameObject& item);
// Releases the player's movement lock.
void LetPlayerMove();
// Rebuilds the current level's path graph.
void RescanPaths();

}  // namespace StationUpgrade
