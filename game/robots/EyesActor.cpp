/*
 * Activates the eyes object of a robot entering the volume, if it has one; nothing here switches
 * it off again.
 */
#include "game/robots/EyesActor.h"

#include "game/robots/RobotActor.h"
#include "host/physics/Collider.h"

void EyesActor::OnZoneEnter(host::Collider& other) {
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag("Robot")) return;
    if (RobotActor* robot = other.gameObject().GetComponent<RobotActor>())
        if (host::GameObject* eyes = robot->eyes.Get()) eyes->SetActive(true);
}
