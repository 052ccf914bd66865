/*
 * Updates the progress record and saves after each change.
 */
#include "shell/GameData.h"

namespace Vantoro::Entities {

void GameData::UpdateLevel(int32_t level) {
    Level = level;
    Save();
}

void GameData::UpdateLastLevelName(int32_t maxCount, const std::string& name) {
    LastLevels.push_back(name);
    // With maxCount 3, A, B, C plus D becomes B, C, D.
    if (static_cast<int64_t>(LastLevels.size()) > maxCount) LastLevels.erase(LastLevels.begin());
    Save();
}

}  // namespace Vantoro::Entities
