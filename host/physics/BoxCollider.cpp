/*
 * Fills a shape description with the box's centre and size, before any scale.
 */
#include "host/physics/BoxCollider.h"

namespace host {

Collider::ShapeDesc BoxCollider::shapeDesc() const {
    ShapeDesc d;
    d.shape = Shape::Box;
    d.center = center;
    d.size = size;
    return d;
}

}  // namespace host
