// A box-shaped collider: `size` in local units around `center`.
#pragma once

#include "host/physics/Collider.h"

namespace host {

class BoxCollider : public Collider {
public:
    Setting<Vec3, Collider> size{this, Vec3::one()};
    MECH_FIELDS(BoxCollider, Collider, MECH_FIELD(size))

    ShapeDesc shapeDesc() const override;
};

}  // namespace host
