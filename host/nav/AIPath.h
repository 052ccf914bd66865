// A path-following agent: walks to its destination (usually set by an AIDestinationSetter) at up
// to maxSpeed while canMove; enableRotation turns it toward its motion and updateRotation applies
// that turn to the object. reachedDestination tells it has arrived at a reachable destination
// (within endReachedDistance, or standing still just past it or held short by standing
// neighbours: see NavAgentBase::reachedEndOfPath).
#pragma once

#include "host/nav/NavAgentBase.h"

namespace host {

class AIPath : public NavAgentBase {
public:
    float maxSpeed = 5.0f;
    float maxAcceleration = 20.0f;
    float rotationSpeed = 360.0f;  // degrees per second
    float endReachedDistance = 0.2f;
    bool canMove = true;
    bool canSearch = true;  // destinations are searched for; off keeps the current path
    bool enableRotation = true;
    bool updateRotation = true;
    MECH_FIELDS(AIPath, NavAgentBase, MECH_FIELD(maxSpeed), MECH_FIELD(maxAcceleration),
                MECH_FIELD(rotationSpeed), MECH_FIELD(endReachedDistance), MECH_FIELD(canMove),
                MECH_FIELD(canSearch), MECH_FIELD(enableRotation), MECH_FIELD(updateRotation))

    void SetDestination(Vec3 p);
    // Arrived at the destination, which is reachable (the path is complete).
    bool reachedDestination() const;

protected:
    Settings settings() const override;
    void PreUpdate() override;
};

}  // namespace host
