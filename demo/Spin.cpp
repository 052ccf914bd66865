/*
 * Scales the rate by the frame's duration, so 90 degrees per second turns 1.5 degrees in 1/60 s.
 */
#include "demo/Spin.h"

#include "host/core/Transform.h"
#include "host/core/World.h"

namespace demo {

void Spin::OnTick() {
    transform().Rotate(degreesPerSecond * host::GetTime().deltaTime);
}

}  // namespace demo
