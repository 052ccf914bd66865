/*
 * Stateless helpers that look up the player, the effects and the level afresh on each call and do
 * nothing when one is absent. The tweens they start run on after the call returns, so a caller
 * that needs the player in place has to wait out the 0.5 s run itself.
 */
#include "game/robots/StationUpgrade.h"

#include "game/common/FeelingManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerControllerActor.h"
#include "game/player/PlayerManager.h"
#include "host/anim/Animator.h"
#include "host/nav/PathGraph.h"
#include "host/tween/Tween.h"

using Game::Managers::GameManagerPlus;
using Game::Managers::PlayerManager;

namespace StationUpgrade {

namespace {
constexpr float kPopUpLifetime = 1;

host::GameObject* Player() {
    const PlayerManager* players = PlayerManager::Instance.Get();
    return players ? players->player.Get() : nullptr;
}
}  // namespace

void WalkPlayerTo(const host::GameObject* watchingPos) {
    host::GameObject* player = Player();
    if (!player || !watchingPos) return;
    auto* anim = player->GetComponent<host::Animator>();
    if (anim) anim->SetBool("Run", true);
    // The point's position is read once, so moving the point during the run does not redirect the
    // player.
    const host::Vec3 at = watchingPos->transform().position();
    host::Tween::LookAt(*player, at, 0.2f);
    // The callback runs half a second later, when the animator may be gone, so it keeps a Ref and
    // checks it.
    const host::Ref<host::Animator> animRef(anim);
    host::Tween::LocalMove(*player, at, 0.5f).OnComplete([animRef] {
        if (host::Animator* a = animRef.Get()) a->SetBool("Run", false);
    });
}

void PopIn(host::GameObject& o, host::Vec3 to) {
    // Scaled to zero before activation, so the object never shows at its old size.
    o.transform().SetLocalScale(host::Vec3::zero());
    o.SetActive(true);
    host::Tween::Scale(o, to, 0.2f).SetEase(host::Ease::OutBack);
}

void ShowItemPopUp(const host::GameObject& item) {
    if (const auto* effects = Game::Managers::FeelingManager::Instance.Get())
        Game::Managers::FeelingManager::Show(effects->itemPopUp, item.transform().position(), kPopUpLifetime);
}

void LetPlayerMove() {
    if (host::GameObject* player = Player())
        if (auto* controller = player->GetComponent<Game::Actors::Player::PlayerControllerActor>())
            controller->canMove = true;
}

void RescanPaths() {
    const LevelSpecial* level = GameManagerPlus::CurrentLevel();
    if (host::PathGraph* graph = level ? level->pathfinding.Get() : nullptr) graph->Scan();
}

}  // namespace StationUpgrade
