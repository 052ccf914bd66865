// The player's progress record: levels won so far and the names of recently won levels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Entity.h"

namespace Vantoro::Entities {

class GameData : public ManagerFramework::Entity<GameData> {
public:
    // Levels won so far; the level shown and reported is Level + 1.
    int32_t Level = 0;
    // Recently won levels, oldest first.
    std::vector<std::string> LastLevels;

    bool Init() override { return true; }
    // Level as stored may have been edited: below 0 counts as 0.
    int32_t LevelsWon() const { return Level < 0 ? 0 : Level; }
    // The level shown and reported, LevelsWon() + 1, kept within int32_t.
    int32_t LevelNumber() const { return LevelsWon() == INT32_MAX ? INT32_MAX : LevelsWon() + 1; }
    // Sets Level and saves.
    void UpdateLevel(int32_t level);
    // Appends `name`, drops the oldest name once when more than maxCount are kept, saves.
    void UpdateLastLevelName(int32_t maxCount, const std::string& name);

    MECH_FIELDS(GameData, ManagerFramework::Entity<GameData>, MECH_FIELD(Level), MECH_FIELD(LastLevels))
};

}  // namespace Vantoro::Entities
