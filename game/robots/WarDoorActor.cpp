/*
 * Runs one door cycle per accepted entry: both the trigger's collider and isBusy block further
 * entries until the leaves are shut again. Opening takes 1 s, closing starts 4 s after the entry
 * and takes another 1 s, so a cycle lasts about 5 s.
 */
#include "game/robots/WarDoorActor.h"

#include "game/common/TimeManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerManager.h"
#include "game/production/PlayerStackingActor.h"
#include "host/physics/Collider.h"
#include "host/tween/Tween.h"
#include "shell/Sounds.h"

using Game::Managers::GameManagerPlus;
using Game::Managers::PlayerManager;
using Game::Managers::TimeManager;

void WarDoorActor::MB_Begin() {
    isBusy = false;
}

void WarDoorActor::OnZoneEnter(host::Collider& other) {
    if (!isActiveAndEnabled()) return;
    const host::GameObject& who = other.gameObject();
    if (!who.CompareTag("Robot") && !who.CompareTag("Player")) return;
    const LevelSpecial* level = GameManagerPlus::CurrentLevel();
    // Tested before the collider is switched off, so a refused entry leaves the trigger ready for
    // the next one.
    if (level && level->tutorialLevel && !level->canPass) return;
    host::Collider* volume = GetComponent<host::Collider>();
    if (volume) volume->SetEnabled(false);
    if (isBusy) return;
    isBusy = true;
    // The player is marked ready for war by whoever opens the door, a robot included.
    if (const PlayerManager* players = PlayerManager::Instance.Get())
        if (const host::GameObject* player = players->player.Get())
            if (auto* stacking = player->GetComponent<PlayerStackingActor>())
                stacking->readyToWarPlayer = true;
    Sounds::Play(Sounds::Door);
    host::Tween::LocalMoveX(doorLeft, kLeftOpen, 1);
    host::Tween::LocalMoveX(doorRight, kRightOpen, 1);
    TimeManager::After(*this, 4, [this] {
        host::Tween::LocalMoveX(doorLeft, kLeftClosed, 1);
        // Only the right leaf carries the completion step; both leaves move for 1 s, so the left
        // one is done by then too.
        host::Tween::LocalMoveX(doorRight, kRightClosed, 1).SetOwner(*this).OnComplete([this] {
            isBusy = false;
            if (auto* v = GetComponent<host::Collider>()) v->SetEnabled(true);
        });
    });
}
