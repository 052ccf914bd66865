// A navigation-mesh agent: walks and turns its object to `destination` every frame, with speed,
// acceleration, angular speed, automatic braking and a stopping distance; isStopped holds it
// where it is (the destination stays). Used by fighters.
#pragma once

#include "host/nav/NavAgentBase.h"

namespace host {

class NavMeshAgent : public NavAgentBase {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool isStopped = false;
    bool updatePosition = true;
    bool updateRotation = true;
    MECH_FIELDS(NavMeshAgent, NavAgentBase, MECH_FIELD(speed), MECH_FIELD(angularSpeed),
                MECH_FIELD(acceleration), MECH_FIELD(stoppingDistance), MECH_FIELD(autoBraking),
                MECH_FIELD(isStopped), MECH_FIELD(updatePosition), MECH_FIELD(updateRotation))

    bool SetDestination(Vec3 target);
    void ResetPath() { ClearDestination(); }

protected:
    Settings settings() const override;
};

}  // namespace host
