/*
 * Describes the sphere's shape, centre and radius for the collider base.
 */
#include "host/physics/SphereCollider.h"

namespace host {

Collider::ShapeDesc SphereCollider::shapeDesc() const {
    ShapeDesc d;
    d.shape = Shape::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
}

}  // namespace host
