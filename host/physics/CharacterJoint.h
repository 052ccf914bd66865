// A ball joint with a swing cone and a twist range, holding this object's rigid body to
// `connectedBody` (or to its place in the world when none) at `anchor`, a point in this
// object's local space. `axis` is the twist axis, local to this object.
#pragma once

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/Setting.h"

namespace host {

struct JointProxy;

class CharacterJoint : public Component {
public:
    Setting<Ref<Rigidbody>, CharacterJoint> connectedBody{this, Ref<Rigidbody>()};
    Setting<Vec3, CharacterJoint> anchor{this, Vec3{}};
    Setting<Vec3, CharacterJoint> axis{this, Vec3::right()};
    Setting<float, CharacterJoint> swingLimit{this, 40.0f};  // degrees, the cone's half angle
    Setting<float, CharacterJoint> twistLimit{this, 20.0f};  // degrees either way about the axis
    MECH_FIELDS(CharacterJoint, Component, MECH_FIELD(connectedBody), MECH_FIELD(anchor), MECH_FIELD(axis),
                MECH_FIELD(swingLimit), MECH_FIELD(twistLimit))

    ~CharacterJoint() override;
    // The joint is in the physics world (its body and the connected body exist).
    bool connected() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsScene;
    template <class, class>
    friend class Setting;
    // A setting changed: the physics looks at this joint again at its next sync.
    void SettingChanged();
    JointProxy* proxy_ = nullptr;
};

}  // namespace host
