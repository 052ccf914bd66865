#include "game/robots/TrainingManager.h"

#include <algorithm>
#include <climits>

#include "game/robots/TrainingPosActor.h"
#include "shell/GameManager.h"

namespace Game::Managers {

void TrainingManager::MB_Tick() {
    if (TrainingPosList.size() > 5) host::Prune(TrainingPosList);
    // Robots destroyed with a level must not count against the next level's polygon limit.
    host::Prune(TrainingList);
    const auto* game = Vantoro::Managers::GameManager::Instance.Get();
    if (!game || !game->IsGameStarted()) return;
    // Each number read once; destroyed positions (kept while the list is short) sort last.
    thread_local std::vector<std::pair<int32_t, host::Ref<host::GameObject>>> keyed;
    keyed.clear();
    for (const auto& p : TrainingPosList) {
        const host::GameObject* o = p.Get();
        const TrainingPosActor* a = o ? o->GetComponent<TrainingPosActor>() : nullptr;
        keyed.emplace_back(a ? a->nameNumber : INT32_MAX, p);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < TrainingPosList.size(); ++i) TrainingPosList[i] = keyed[i].second;
}

}  // namespace Game::Managers
