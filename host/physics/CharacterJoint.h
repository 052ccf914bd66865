// A ball joint with a swing cone and a twist range, holding this object's rigid body to
// `connectedBody` (or to its place in the world when none) at `anchor`, a point in this
// object's local space. `axis` is the twist axis, local to this object.
#pragma once

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/physics/Rigidbody.h"

namespace host {

struct JointProxy;

class CharacterJoint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor{};
    Vec3 axis = Vec3::right();
    float swingLimit = 40.0f;  // degrees, the cone's half angle
    float twistLimit = 20.0f;  // degrees either way about the axis
    MECH_FIELDS(CharacterJoint, Component, MECH_FIELD(connectedBody), MECH_FIELD(anchor), MECH_FIELD(axis),
                MECH_FIELD(swingLimit), MECH_FIELD(twistLimit))

    ~CharacterJoint() override;
    // The joint is in the physics world (its body and the connected body exist).
    bool connected() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsScene;
    JointProxy* proxy_ = nullptr;
};

}  // namespace host
