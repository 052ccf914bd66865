#include "game/robots/TrainingManager.h"

#include "game/robots/QueueSpot.h"
#include "game/robots/TrainingPosActor.h"
#include "shell/GameManager.h"

namespace Game::Managers {

void TrainingManager::MB_Tick() {
    if (TrainingPosList.size() > 5) host::Prune(TrainingPosList);
    // Robots destroyed with a level must not count against the next level's polygon limit.
    host::Prune(TrainingList);
    const auto* game = Vantoro::Managers::GameManager::Instance.Get();
    if (!game || !game->IsGameStarted()) return;
    // Destroyed positions (kept while the list is short) sort last.
    QueueSpot::SortByNumber<TrainingPosActor>(TrainingPosList);
}

}  // namespace Game::Managers
