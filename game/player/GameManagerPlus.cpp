#include "game/player/GameManagerPlus.h"

#include "game/common/CustomManagerEvents.h"
#include "game/common/ProductionLineManager.h"
#include "game/player/CameraManager.h"
#include "game/player/LevelSpecial.h"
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
    // The limits and the robot queues (LimitManager, QueueManager) and the enemy budget
    // (HumanSpawnManager) listen.
    Publish(CustomManagerEvents::LevelReset);
    if (CameraManager* cameras = CameraManager::Instance.Get()) cameras->CameraReset();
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
