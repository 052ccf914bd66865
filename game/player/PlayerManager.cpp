/*
 * Prepares the player and the level in answer to shell events: play, continue and retry rescan the
 * paths and unlock movement, a finished level locks it, and InitLevel has the level's wiring
 * checked. The level is reached through GameManagerPlus and the controller through the player
 * object, and whichever is missing is passed over. CashEffect stands apart as a tween on the cash
 * display.
 */
#include "game/player/PlayerManager.h"

#include "game/battle/HumanManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerControllerActor.h"
#include "game/player/PoolHolder.h"
#include "host/anim/Animator.h"
#include "host/core/Log.h"
#include "host/nav/PathGraph.h"
#include "host/tween/Tween.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/ShellEvents.h"

namespace Game::Managers {

using Vantoro::Managers::GameManager;
using Vantoro::Managers::LevelManager;

void PlayerManager::MB_Listen(bool status) {
    if (!status) return;
    // These three events share one handler, so each gets the same scan and unlock. An event that
    // starts play without being listed here would leave canMove as it was.
    On<&PlayerManager::NavmeshScan>(GameManager::Instance, ShellEvents::BtnClick_Play);
    On<&PlayerManager::NavmeshScan>(GameManager::Instance, ShellEvents::BtnClick_Continue);
    On<&PlayerManager::NavmeshScan>(GameManager::Instance, ShellEvents::BtnClick_Retry);
    On<&PlayerManager::SetPlayer>(GameManager::Instance, ShellEvents::FinishLevel);
    On<&PlayerManager::CheckLevel>(LevelManager::Instance, ShellEvents::InitLevel);
}

void PlayerManager::NavmeshScan(const host::Args&) {
    if (LevelSpecial* level = GameManagerPlus::CurrentLevel())
        if (host::PathGraph* graph = level->pathfinding.Get()) graph->Scan();
    // Comes before the player check, so these flags are cleared even when there is no player
    // object.
    if (HumanManager* humans = HumanManager::Instance.Get()) {
        humans->levelFinish = false;
        humans->stopController = false;
    }
    host::GameObject* body = player.Get();
    if (!body) return;
    if (auto* anim = body->GetComponent<host::Animator>()) anim->SetBool("die", false);
    if (auto* controller = body->GetComponent<Actors::Player::PlayerControllerActor>())
        controller->canMove = true;
}

// With canMove false the controller's physics tick returns before it reads the stick; NavmeshScan
// sets it back to true.
void PlayerManager::SetPlayer(const host::Args&) {
    if (host::GameObject* body = player.Get())
        if (auto* controller = body->GetComponent<Actors::Player::PlayerControllerActor>())
            controller->canMove = false;
}

void PlayerManager::CashEffect() {
    host::GameObject* display = uiCash.Get();
    if (!display) return;
    // The callback keeps this reference and resolves it again when the tween ends, so a display
    // destroyed meanwhile is skipped.
    const host::Ref<host::GameObject> target = uiCash;
    host::Tween::PunchScale(*display, host::Vec3(cashEffectValue, cashEffectValue, cashEffectValue), 0.1f, 10,
                            1)
        .SetOwner(*this)
        .OnComplete([target] {
            // Writes the scale back to exactly one, so a punch that began while an earlier one had
            // the display enlarged does not leave it at that size.
            if (host::GameObject* o = target.Get()) o->transform().SetLocalScale(host::Vec3::one());
        });
}

// Returns an empty string when nothing is wrong. The checks run in order and stop at the first
// problem, because poolHolder can only be read once a LevelSpecial was found.
std::string PlayerManager::LevelProblem(const host::GameObject& level, const std::string& file) {
    const LevelSpecial* special = level.GetComponentInChildren<LevelSpecial>(true);
    if (!special) return file + ": the level has no LevelSpecial (GameManagerPlus.currentLevel stays unset)";
    if (!special->poolHolder.alive()) return file + ": LevelSpecial.poolHolder is not set";
    return {};
}

void PlayerManager::CheckLevel(const host::Args&) {
    const LevelManager* levels = LevelManager::Instance.Get();
    const host::GameObject* level = levels ? levels->levelObject() : nullptr;
    if (!level) return;
    // Without level data the word "level" stands in for the path, so the message still has a
    // subject.
    const std::string file = levels->levelData ? levels->levelData->prefab_Level.path : std::string("level");
    const std::string problem = LevelProblem(*level, file);
    // The problem is only logged; the level is neither stopped nor changed.
    if (!problem.empty()) host::Log::Error(problem);
}

}  // namespace Game::Managers
