/*
 * Rotates its object each tick, scaled by deltaTime for steady speed.
 */
#include "host/scene/Spin.h"

#include "host/core/Transform.h"
#include "host/core/World.h"

namespace host {

void Spin::OnTick() {
    transform().Rotate(degreesPerSecond * GetTime().deltaTime);
}

}  // namespace host
