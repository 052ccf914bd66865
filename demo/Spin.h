// Turns its object by a fixed rate (Euler degrees per second) every frame; a demo component.
#pragma once

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace demo {

class Spin : public host::Component {
public:
    host::Vec3 degreesPerSecond{0, 90, 0};
    void OnTick() override;
    MECH_FIELDS(Spin, host::Component, MECH_FIELD(degreesPerSecond))
};

}  // namespace demo
