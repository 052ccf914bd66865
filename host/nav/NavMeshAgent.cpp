/*
 * Packs the agent's tuning fields into the Settings that PathGraph reads every frame; isStopped or
 * a false updatePosition only clears `move`, leaving the destination.
 */
#include "host/nav/NavMeshAgent.h"

namespace host {

bool NavMeshAgent::SetDestination(Vec3 target) {
    RequestDestination(target);
    return true;
}

NavAgentBase::Settings NavMeshAgent::settings() const {
    Settings s;
    s.speed = speed;
    s.acceleration = acceleration;
    s.angularSpeed = angularSpeed;
    s.stopDistance = stoppingDistance;
    s.move = updatePosition && !isStopped;
    s.rotate = updateRotation;
    s.brake = autoBraking;
    return s;
}

}  // namespace host
