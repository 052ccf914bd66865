/*
 * Puts enemies on the target positions of a list: the free ones at once when Play is pressed, then
 * again in slow rounds, each started by an announced death. Both paths meet in Fill, which claims
 * the position before creating anything and gives the new enemy a reference back to it. Templates
 * and budget are shared through HumanSpawnManager; since rounds can overlap, the claim and the
 * budget test keep them from using the same place or enemy twice.
 */
#include "game/battle/HumanPositionFindActor.h"

#include "game/battle/EnemyVehicle.h"
#include "game/battle/HumanActor.h"
#include "game/battle/HumanManager.h"
#include "game/battle/HumanTargetPositionActor.h"
#include "game/common/CustomManagerEvents.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/gfx/MeshRenderer.h"
#include "host/nav/NavMeshAgent.h"
#include "shell/GameManager.h"
#include "shell/ShellEvents.h"

using Game::Managers::GameManagerPlus;
using Game::Managers::HumanManager;
using Game::Managers::HumanSpawnManager;

void HumanPositionFindActor::MB_Begin() {
    if (host::MeshRenderer* marker = GetComponent<host::MeshRenderer>()) marker->SetEnabled(false);
}

void HumanPositionFindActor::MB_Listen(bool status) {
    if (!status) return;
    On<&HumanPositionFindActor::GetNewHuman>(HumanManager::Instance, CustomManagerEvents::HumanDied);
    On<&HumanPositionFindActor::SetSpawnCounts>(Vantoro::Managers::GameManager::Instance,
                                                ShellEvents::BtnClick_Play);
}

void HumanPositionFindActor::Fill(HumanTargetPositionActor& position, host::Vec3 at, bool walking) {
    HumanSpawnManager* spawns = HumanSpawnManager::Instance.Get();
    if (!spawns) return;
    // A refill spends only what is left of the budget (several rounds may run at once).
    if (walking && spawns->Unspent() <= 0) return;
    // Claimed before the enemy exists, so a round running alongside skips this position while the
    // soldier is still walking to it.
    position.isAvailable = false;
    host::GameObject* parent = GameManagerPlus::CurrentLevelRoot();
    const host::Quat facing = host::Quat::Euler(0, 180, 0);
    const host::Ref<HumanTargetPositionActor> target(&position);
    const host::Vec3 goal = position.transform().position();
    const std::pair<bool, const host::TemplateRef*> kinds[] = {
        {position.infantrySoldier, &spawns->infantrySoldier},
        {position.tank, &spawns->tank},
        {position.minigunSoldier, &spawns->minigunSoldier}};
    host::World& world = host::World::Current();
    for (const auto& [wanted, shape] : kinds) {
        const host::GameObject* original = wanted ? shape->Get() : nullptr;
        // Tested again for each kind, because the Reserve of the previous pass lowers Unspent:
        // with 1 left and infantry and tank both wanted, only the infantry is made. The fill at
        // Play is not held to the budget.
        if (!original || (walking && spawns->Unspent() <= 0)) continue;
        host::GameObject& made = world.Instantiate(*original, at, facing, parent);
        if (auto* soldier = made.GetComponent<HumanActor>()) {
            spawns->Reserve(*soldier);
            soldier->spawned = walking;
            soldier->targetPosScript = target;
            if (walking)
                if (auto* agent = made.GetComponent<host::NavMeshAgent>()) agent->SetDestination(goal);
        } else if (auto* vehicle = made.GetComponent<EnemyVehicle>()) {
            spawns->Reserve(*vehicle);
            vehicle->spawned = walking;
            vehicle->targetPosScript = target;
        }
    }
}

void HumanPositionFindActor::SetSpawnCounts(const host::Args&) {
    for (const auto& entry : myPositionScripts) {
        HumanTargetPositionActor* position = entry.Get();
        if (!position || !position->isAvailable || position->mySoldier.alive()) continue;
        host::Log::Debug("Spawned");
        Fill(*position, position->transform().position(), false);
    }
}

void HumanPositionFindActor::GetNewHuman(const host::Args&) {
    KoTest();
}

void HumanPositionFindActor::KoTest() {
    const HumanSpawnManager* spawns = HumanSpawnManager::Instance.Get();
    // Only the start is decided here; the budget may run out during the round, and Fill then
    // leaves the remaining positions unclaimed.
    if (spawns && spawns->spawningHumanCount > 0) host::StartRoutine(*this, Spawn());
}

host::Routine HumanPositionFindActor::Spawn() {
    for (size_t i = 0; i < myPositionScripts.size(); ++i) {
        HumanTargetPositionActor* position = myPositionScripts[i].Get();
        if (position && position->isAvailable && !position->mySoldier.alive())
            Fill(*position, transform().position(), true);
        // The wait follows every entry, filled or skipped, so the third position is looked at 10 s
        // after the round began. List and references are read afresh after it, as either may have
        // changed.
        co_await host::Seconds(kRefillWait);
    }
}
