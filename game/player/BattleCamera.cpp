/*
 * Each tick points the battle camera at the current player and switches its object only when the
 * wanted state differs from the present one.
 */
#include "game/player/BattleCamera.h"

#include "game/player/PlayerManager.h"
#include "host/core/GameObject.h"

void BattleCamera::OnTick() {
    host::VirtualCamera* cam = battleCam.Get();
    const Game::Managers::PlayerManager* players = Game::Managers::PlayerManager::Instance.Get();
    host::GameObject* player = players ? players->player.Get() : nullptr;
    if (!cam || !player) return;
    if (cam->follow.Get() != player) cam->SetFollow(player);
    host::GameObject& view = cam->gameObject();
    const bool on = view.activeSelf();
    // With lineZ 0 and margin 2, a player at z 1 keeps whichever view is showing, so small steps
    // around the line do not flip it.
    const bool wanted = Wanted(player->transform().position().z, on);
    if (wanted != on) view.SetActive(wanted);
}
