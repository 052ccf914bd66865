// The game's link to the level being played: the current level's composition (every part of the
// game reaches the level's pieces through currentLevel) and the per-level reset of the managers.
#pragma once

#include "framework/Manager.h"
#include "host/core/Ref.h"

class LevelSpecial;

namespace Game::Managers {

class GameManagerPlus : public Vantoro::ManagerFramework::Manager<GameManagerPlus> {
public:
    // The level being played; set by its LevelSpecial when it begins.
    host::Ref<LevelSpecial> currentLevel;
    // The second tutorial's camera tour has been shown in this run (not stored).
    bool tutorial2Showed = false;

    // The level being played: none without a GameManagerPlus or before a level has begun.
    static LevelSpecial* CurrentLevel();
    // The current level's root object, the parent of whatever is made for this level only (it
    // goes with the level); none without a level.
    static host::GameObject* CurrentLevelRoot();

    // Puts the managers' per-level state back: limits, the enemy budget and the kill display,
    // the robot queues (those managers listen to CustomManagerEvents::LevelReset on this one),
    // the cameras' targets and the line's part lists. Also run when the player dies.
    void ResetGame();

    // Takes over its begin hook with nothing in it, so it never starts listening.
    GameManagerPlus() { TakeOver(Hook::Begin); }

    MECH_FIELDS(GameManagerPlus, Vantoro::ManagerFramework::Manager<GameManagerPlus>,
                MECH_FIELD(currentLevel), MECH_FIELD(tutorial2Showed))
};

}  // namespace Game::Managers
