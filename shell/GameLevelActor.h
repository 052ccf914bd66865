// The game's level actor: the LevelActor on every level template's root.
#pragma once

#include "shell/LevelActor.h"

namespace Game::Actors {

class GameLevelActor : public Vantoro::Actors::LevelActor {
public:
    void InitLevel() override {}
};

}  // namespace Game::Actors
