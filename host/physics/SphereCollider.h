// A sphere-shaped collider of `radius` around `center`; the largest scale axis scales it.
#pragma once

#include "host/physics/Collider.h"

namespace host {

class SphereCollider : public Collider {
public:
    Setting<float, Collider> radius{this, 0.5f};
    MECH_FIELDS(SphereCollider, Collider, MECH_FIELD(radius))

    ShapeDesc shapeDesc() const override;
};

}  // namespace host
