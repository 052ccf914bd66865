// A camera placement the view can switch to: switched on and off with its object or its
// enabled flag, with a priority, an optional follow target (kept at `followOffset` from it) and
// an optional look-at target. The CameraBrain on the real camera blends between them.
// A camera whose follow or look-at target is destroyed holds its last pose.
#pragma once

#include <cstdint>
#include <vector>

#include "host/camera/CameraPose.h"
#include "host/core/Component.h"

namespace host {

class VirtualCamera : public Component {
public:
    // After the game's late ticks, so it sees where the targets ended the frame.
    static constexpr int kExecutionOrder = 30000;

    int32_t priority = 10;
    Ref<GameObject> follow;
    Vec3 followOffset{0, 10, -10};
    Ref<GameObject> lookAt;
    float fieldOfView = 60;

    // The pose this camera asks for; UpdatePose() moves its object there.
    CameraPose pose() const;
    void UpdatePose();
    // When this camera was last switched on (larger is later).
    uint64_t liveSince() const { return liveSince_; }

    void SetFollow(GameObject* target) { follow = target; }
    void SetLookAt(GameObject* target) { lookAt = target; }

    // The world's switched-on virtual cameras (some may have been destroyed since), kept as they
    // switch on and off so that the brain need not search the scene every frame.
    static const std::vector<Ref<VirtualCamera>>& Live(World& world);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateTick() override { UpdatePose(); }

    MECH_FIELDS(VirtualCamera, Component, MECH_FIELD(priority), MECH_FIELD(follow), MECH_FIELD(followOffset),
                MECH_FIELD(lookAt), MECH_FIELD(fieldOfView))

private:
    uint64_t liveSince_ = 0;
};

}  // namespace host
