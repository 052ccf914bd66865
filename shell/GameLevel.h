// The game's level asset: a Level with the enemies' look and the level's enemy total.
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

    using FieldOwner = GameLevel;
    static const host::FieldTable& Fields();
};

}  // namespace Game::Helpers
