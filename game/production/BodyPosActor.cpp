/*
 * Registers this object as a slot for loose bodies, if the manager exists.
 */
#include "game/production/BodyPosActor.h"

void BodyPosActor::MB_Begin() {
    if (auto* line = Game::Managers::ProductionLineManager::Instance.Get()) line->BodyPosList.push_back(gameObjectRef());
}
