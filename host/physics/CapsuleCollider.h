// A capsule-shaped collider: `height` end to end along `direction` (0 = X, 1 = Y, 2 = Z) and
// `radius`, around `center`. A height below twice the radius gives a sphere.
#pragma once

#include "host/physics/Collider.h"

namespace host {

class CapsuleCollider : public Collider {
public:
    Setting<float, Collider> radius{this, 0.5f};
    Setting<float, Collider> height{this, 2.0f};
    Setting<int32_t, Collider> direction{this, 1};
    MECH_FIELDS(CapsuleCollider, Collider, MECH_FIELD(radius), MECH_FIELD(height), MECH_FIELD(direction))

    ShapeDesc shapeDesc() const override;
};

}  // namespace host
