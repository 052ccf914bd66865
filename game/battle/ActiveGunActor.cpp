/*
 * Sets both war flags on the player's stacking component at each stay call, so they come back if
 * cleared while inside.
 */
#include "game/battle/ActiveGunActor.h"

#include "game/production/PlayerStackingActor.h"
#include "host/physics/Collider.h"

void ActiveGunActor::OnZoneStay(host::Collider& other) {
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag("Player")) return;
    if (PlayerStackingActor* player = other.gameObject().GetComponent<PlayerStackingActor>()) {
        player->readyToWarPlayer = true;
        player->gun = true;
    }
}
