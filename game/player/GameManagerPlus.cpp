/*
 * Gives other code access to the current level and clears what the managers carry over from one
 * level or life to the next. CurrentLevelRoot builds on CurrentLevel, so both give null when there
 * is no manager or no level, and callers have to allow for that. ResetGame looks up each manager
 * separately, so a missing one is skipped without stopping the rest.
 */
#include "game/player/GameManagerPlus.h"

#include "game/battle/HumanSpawnManager.h"
#include "game/common/ProductionLineManager.h"
#include "game/player/CameraManager.h"
#include "game/player/LevelSpecial.h"
#include "game/robots/LimitManager.h"
#include "game/robots/QueueManager.h"
#include "shell/GameLevel.h"
#include "shell/LevelManager.h"

namespace Game::Managers {

LevelSpecial* GameManagerPlus::CurrentLevel() {
    const GameManagerPlus* plus = Instance.Get();
    return plus ? plus->currentLevel.Get() : nullptr;
}

host::GameObject* GameManagerPlus::CurrentLevelRoot() {
    LevelSpecial* level = CurrentLevel();
    return level ? &level->gameObject() : nullptr;
}

void GameManagerPlus::ResetGame() {
    if (LimitManager* limits = LimitManager::Instance.Get()) limits->LevelStart();
    if (HumanSpawnManager* spawns = HumanSpawnManager::Instance.Get()) {
        // Stays 0 when there is no LevelManager or its data is not a GameLevel; the cast also
        // gives null for null data.
        int32_t count = 0;
        if (const auto* levels = Vantoro::Managers::LevelManager::Instance.Get())
            if (const auto* level = dynamic_cast<const Helpers::GameLevel*>(levels->levelData.get()))
                count = level->spawningHumanCount;
        spawns->ResetCounts(count);
    }
    QueueManager* queues = QueueManager::Instance.Get();
    if (queues) {
        queues->GymQueue.clear();
        queues->TrainingQueue.clear();
        queues->WarQueue.clear();
    }
    if (CameraManager* cameras = CameraManager::Instance.Get()) cameras->CameraReset();
    // Set only after the three queues were emptied above.
    if (queues) queues->canAdd = true;
    if (ProductionLineManager* line = ProductionLineManager::Instance.Get()) {
        line->HeadList.clear();
        line->BodyList.clear();
        line->ArmList.clear();
        line->LegList.clear();
        line->HeadBodyList.clear();
        line->HeadBodyArmList.clear();
        line->HeadBodyArmLegList.clear();
        line->HeadFinishList.clear();
    }
}

}  // namespace Game::Managers
