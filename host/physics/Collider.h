// The base of every collider: a box, sphere or capsule volume on its object's layer, solid or a
// trigger, moved with its object (scale applies). Solid colliders collide; triggers report
// OnZoneEnter/Stay/Exit to the components of both objects.
//
// Contacts: a trigger and another enabled collider report while they overlap (exactly, not by
// bounding boxes) and at least one of the two belongs to a rigid body (kinematic counts). Enter
// comes on the first physics step of the overlap, Stay on every later step while it lasts, Exit on
// the step it ends; within a step all enters come first, then stays, then exits, each in the order
// the contacts began. A collider that stops taking part while it overlaps (disabled, its object
// deactivated or destroyed) ends its contacts at once: the other side hears OnZoneExit, and its own
// side too when its object is still active and not being destroyed. A side only ever hears an exit
// after it heard the enter. Handlers may destroy objects or switch colliders during delivery.
#pragma once

#include <cstdint>

#include "host/core/Component.h"
#include "host/core/EnumNames.h"
#include "host/core/Math.h"
#include "host/physics/Setting.h"

namespace host {

class Rigidbody;
class PhysicsScene;
struct ColliderProxy;

struct Bounds {
    Vec3 min{}, max{};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule };
    MECH_NESTED_ENUM_NAMES(Shape, Box, Sphere, Capsule)
    // What the physics and the navigation mesh need to know of the volume, in local units.
    struct ShapeDesc {
        Shape shape = Shape::Box;
        Vec3 center{};
        Vec3 size = Vec3::one();  // box
        float radius = 0.5f;      // sphere, capsule
        float height = 2.0f;      // capsule, end to end
        int direction = 1;        // capsule axis: 0 = X, 1 = Y, 2 = Z
    };

    Setting<bool, Collider> isTrigger{this, false};
    Setting<Vec3, Collider> center{this, Vec3{}};
    MECH_FIELDS(Collider, Component, MECH_FIELD(isTrigger), MECH_FIELD(center))

    ~Collider() override;

    virtual ShapeDesc shapeDesc() const = 0;
    // The rigid body this collider moves with: on its own object or the nearest parent's.
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box of the volume.
    Bounds bounds() const;
    // World pose of the volume's centre (position and rotation, scale excluded).
    Vec3 worldCenter() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsScene;
    template <class, class>
    friend class Setting;
    // A setting changed: the physics looks at this collider again at its next sync.
    void SettingChanged();
    ColliderProxy* proxy_ = nullptr;  // set while the physics scene knows this collider
};

}  // namespace host
