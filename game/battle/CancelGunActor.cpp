/*
 * Disarms the player on entering the zone, clearing both war flags together.
 */
#include "game/battle/CancelGunActor.h"

#include "game/production/PlayerStackingActor.h"
#include "host/physics/Collider.h"

void CancelGunActor::OnZoneEnter(host::Collider& other) {
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag("Player")) return;
    PlayerStackingActor* player = other.gameObject().GetComponent<PlayerStackingActor>();
    // Acts only if both flags are set; with just one set, neither changes.
    if (player && player->readyToWarPlayer && player->gun) {
        player->readyToWarPlayer = false;
        player->gun = false;
    }
}
