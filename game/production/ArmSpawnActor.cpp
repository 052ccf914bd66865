/*
 * Turns each arm creation event into a new arm at the end of ArmList: MB_Listen subscribes, and
 * the handler checks its references, places the arm and registers it.
 */
#include "game/production/ArmSpawnActor.h"

#include "game/common/CustomManagerEvents.h"
#include "host/core/World.h"

using Game::Managers::ProductionLineManager;

void ArmSpawnActor::MB_Listen(bool status) {
    if (status) On<&ArmSpawnActor::OnArmCreate>(ProductionLineManager::Instance, CustomManagerEvents::OnArmCreate);
}

void ArmSpawnActor::OnArmCreate(const host::Args&) {
    ProductionLineManager* line = ProductionLineManager::Instance.Get();
    const host::GameObject* point = armSpawnPoint.Get();
    const host::GameObject* original = arm.Get();
    // The size is tested before the append: a list of 4 grows to 5, a list of 5 refuses the arm.
    if (!line || !point || !original || line->ArmList.size() > 4) return;
    host::GameObject& part = host::Instantiate(*original, point->transform().position(), host::Quat::Euler(0, -180, 0));
    line->ArmList.push_back(part.ref());
    ++line->armListIndex;
}
