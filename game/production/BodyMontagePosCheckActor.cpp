/*
 * Registers this object in BodyMontajPos, whose slot 0 is where heads wait for a body.
 */
#include "game/production/BodyMontagePosCheckActor.h"

void BodyMontagePosCheckActor::MB_Begin() {
    if (auto* line = Game::Managers::ProductionLineManager::Instance.Get()) line->BodyMontajPos.push_back(gameObjectRef());
}
