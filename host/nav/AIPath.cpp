/*
 * Translates the agent's fields into crowd settings and, ahead of each crowd step, passes the
 * setter's target position through the same canSearch gate as any other caller.
 */
#include "host/nav/AIPath.h"

#include "host/core/GameObject.h"
#include "host/nav/AIDestinationSetter.h"

namespace host {

void AIPath::SetDestination(Vec3 p) {
    // With canSearch off the request is dropped, not kept for later.
    if (canSearch) RequestDestination(p);
}

bool AIPath::reachedDestination() const {
    // A partial path can end too, so the status must also be Complete.
    return hasDestination() && reachedEndOfPath() && pathStatus() == PathStatus::Complete;
}

NavAgentBase::Settings AIPath::settings() const {
    Settings s;
    s.speed = maxSpeed;
    s.acceleration = maxAcceleration;
    s.angularSpeed = rotationSpeed;
    s.stopDistance = endReachedDistance;
    s.move = canMove;
    s.rotate = enableRotation && updateRotation;
    s.brake = true;
    return s;
}

void AIPath::PreUpdate() {
    auto* setter = GetComponent<AIDestinationSetter>();
    if (!setter || !setter->isActiveAndEnabled()) return;
    GameObject* target = setter->target.Get();
    if (!target) return;
    // Compared squared below: 0.08 off gives 0.0064 and waits, 0.2 gives 0.04 and is requested.
    Vec3 p = target->transform().position();
    // Follow a moving target without asking for a new path every frame for small steps.
    if (!hasDestination() || (p - destination()).sqrMagnitude() > 0.01f) SetDestination(p);
}

}  // namespace host
