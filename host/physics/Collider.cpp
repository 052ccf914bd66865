/*
 * Registers a collider with the physics scene while it is enabled, and works out its world-space
 * centre and box. The scene sets proxy_ on Add and clears it on Remove, so setting changes and
 * destruction do nothing on an unregistered collider. The geometry is computed from the transform
 * and shapeDesc() alone, without waiting for a sync.
 */
#include "host/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/physics/PhysicsScene.h"
#include "host/physics/Rigidbody.h"

namespace host {

Collider::~Collider() {
    // Forget drops the contacts before removing, so no exit event goes out for a half-destroyed
    // collider.
    if (proxy_)
        if (World* w = World::CurrentOrNull())
            if (PhysicsScene* s = PhysicsScene::Find(*w)) s->Forget(*this);
}

void Collider::OnEnabled() {
    PhysicsScene::Of(World::Current()).Add(*this);
}

void Collider::OnDisabled() {
    if (PhysicsScene* s = PhysicsScene::Find(World::Current())) s->Remove(*this);
}

void Collider::SettingChanged() {
    // Reaches the scene through the transform's watch hook, which queues the colliders and bodies
    // watched on this object.
    if (proxy_) transform().NotifyWatcher();
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

Vec3 Collider::worldCenter() const {
    const Transform& t = transform();
    return t.position() + t.rotation() * Scale(center, t.lossyScale());
}

Bounds Collider::bounds() const {
    ShapeDesc d = shapeDesc();
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    Vec3 as{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    Vec3 half;
    switch (d.shape) {
        case Shape::Box:
            half = Scale(Vec3{std::fabs(d.size.x), std::fabs(d.size.y), std::fabs(d.size.z)}, as) * 0.5f;
            break;
        case Shape::Sphere: {
            float r = std::fabs(d.radius) * std::max({as.x, as.y, as.z});
            half = {r, r, r};
            break;
        }
        case Shape::Capsule: {
            float axisScale = d.direction == 0 ? as.x : (d.direction == 2 ? as.z : as.y);
            float radiusScale = d.direction == 0   ? std::max(as.y, as.z)
                                : d.direction == 2 ? std::max(as.x, as.y)
                                                   : std::max(as.x, as.z);
            float r = std::fabs(d.radius) * radiusScale;
            // Never below the radius. Radius 0.5, height 2 along Y, scale (1, 2, 3): r = 0.5 * 3 =
            // 1.5, h = max(2, 1.5) = 2.
            float h = std::max(std::fabs(d.height) * axisScale * 0.5f, r);
            half = {r, r, r};
            (d.direction == 0 ? half.x : (d.direction == 2 ? half.z : half.y)) = h;
            break;
        }
    }
    // The rotated box's extent along each world axis.
    Quat q = t.rotation();
    Vec3 ax = q * Vec3{half.x, 0, 0}, ay = q * Vec3{0, half.y, 0}, az = q * Vec3{0, 0, half.z};
    // Absolute values keep opposing edges from cancelling: a unit half-size turned 45 degrees
    // about Y reaches 0.71 + 0.71 = 1.41 along X.
    Vec3 ext{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
             std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
             std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    Vec3 c = worldCenter();
    return {c - ext, c + ext};
}

}  // namespace host
