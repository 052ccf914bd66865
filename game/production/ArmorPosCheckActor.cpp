/*
 * Registers this object as an armor path point; slot 0 is where finished heads go.
 */
#include "game/production/ArmorPosCheckActor.h"

void ArmorPosCheckActor::MB_Begin() {
    if (auto* line = Game::Managers::ProductionLineManager::Instance.Get()) line->ArmorPoints.push_back(gameObjectRef());
}
