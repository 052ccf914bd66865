// The game's level asset: a Level with the enemies' look, the level's enemy total and the cash
// the player has at least when the level begins.
#pragma once

#include <cstdint>

#include "host/scene/Material.h"
#include "shell/EnemyUVType.h"
#include "shell/Level.h"

namespace Game::Helpers {

class GameLevel : public Vantoro::Helpers::Level {
public:
    using AssetBase = Vantoro::Helpers::Level;
    EnemyUVType enemyUVType = EnemyUVType::Blue;
    host::MaterialRef blueMat;
    host::MaterialRef redMat;
    host::MaterialRef greenMat;
    // Soldiers and vehicles together.
    int32_t spawningHumanCount = 0;
    // The player's cash is raised to this when the level begins (never below 500).
    int32_t startingCash = 500;

    using FieldOwner = GameLevel;
    static const host::FieldTable& Fields();
};

}  // namespace Game::Helpers
