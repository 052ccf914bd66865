/*
 * Registers this object in BodyLocationList, along which heads that carry a body queue.
 */
#include "game/production/BodyPosCheckActor.h"

void BodyPosCheckActor::MB_Begin() {
    if (auto* line = Game::Managers::ProductionLineManager::Instance.Get()) line->BodyLocationList.push_back(gameObjectRef());
}
