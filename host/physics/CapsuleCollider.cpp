/*
 * Fills a shape description from the capsule's fields, before any scale.
 */
#include "host/physics/CapsuleCollider.h"

namespace host {

Collider::ShapeDesc CapsuleCollider::shapeDesc() const {
    ShapeDesc d;
    d.shape = Shape::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    // An axis outside 0 to 2 falls back to Y: 3 or -1 becomes 1.
    d.direction = direction < 0 || direction > 2 ? 1 : direction;
    return d;
}

}  // namespace host
