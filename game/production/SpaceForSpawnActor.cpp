/*
 * Polls the Q key every tick and does nothing when there is no current input.
 */
#include "game/production/SpaceForSpawnActor.h"

#include "game/common/CustomManagerEvents.h"
#include "host/input/Input.h"

void SpaceForSpawnActor::MB_Tick() {
    const host::Input* input = host::Input::Current();
    if (input && input->GetKeyDown("Q")) Push(CustomManagerEvents::OnRobotCreate, Self());
}
