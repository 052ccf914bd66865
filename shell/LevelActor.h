// The built level's link to LevelManager: sits on the level template's root; game code ends the
// level through its FinishLevel.
#pragma once

#include "framework/Actor.h"
#include "shell/LevelManager.h"

namespace Vantoro::Actors {

class LevelActor : public ManagerFramework::Actor<Managers::LevelManager> {
public:
    // Called once the level has been built.
    virtual void InitLevel() = 0;
    // Pushes "FinishLevel" with [isSuccess, uiDelay] to LevelManager.
    virtual void FinishLevel(bool isSuccess, float uiDelay = 0);
};

}  // namespace Vantoro::Actors
