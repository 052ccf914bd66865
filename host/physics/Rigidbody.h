// A rigid body: moves its object by the physics (dynamic) or follows its object (kinematic),
// with the solid colliders of its object and of children without a body of their own.
// Velocity, forces and impulses always wake the body, so a set velocity takes effect.
#pragma once

#include "host/core/Component.h"
#include "host/core/EnumNames.h"
#include "host/core/Math.h"
#include "host/physics/Setting.h"

namespace host {

class PhysicsScene;
struct BodyProxy;

enum class ForceMode {
    Force,           // mass * distance / s^2, over the next physics step
    Acceleration,    // distance / s^2, over the next step, ignoring mass
    Impulse,         // mass * distance / s, at once
    VelocityChange,  // distance / s, at once, ignoring mass
};
MECH_ENUM_NAMES(ForceMode, Force, Acceleration, Impulse, VelocityChange)

class Rigidbody : public Component {
public:
    Setting<float, Rigidbody> mass{this, 1.0f};
    // Linear damping: each step the velocity is divided by (1 + drag * step).
    Setting<float, Rigidbody> drag{this, 0.0f};
    Setting<float, Rigidbody> angularDrag{this, 0.05f};
    Setting<bool, Rigidbody> useGravity{this, true};
    Setting<bool, Rigidbody> isKinematic{this, false};
    Setting<bool, Rigidbody> freezeRotation{this, false};
    MECH_FIELDS(Rigidbody, Component, MECH_FIELD(mass), MECH_FIELD(drag), MECH_FIELD(angularDrag),
                MECH_FIELD(useGravity), MECH_FIELD(isKinematic), MECH_FIELD(freezeRotation))

    ~Rigidbody() override;

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();
    // Moves the body with its object at once (the next step starts there).
    void MovePosition(Vec3 p);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsScene;
    template <class, class>
    friend class Setting;
    // A setting changed: the physics looks at this body again at its next sync.
    void SettingChanged();
    BodyProxy* proxy_ = nullptr;
    // Kept while the body is outside the physics scene (before its first step or disabled).
    Vec3 velocity_{};
    Vec3 angularVelocity_{};
    Vec3 pendingForce_{};
    Vec3 pendingTorque_{};
};

}  // namespace host
