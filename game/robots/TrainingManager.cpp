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
    // Each number read once; destroyed positions (kept while the list is short) sort last. Equal
    // numbers keep their order through their places, so the sort is stable without a buffer.
    struct Keyed {
        int32_t number;
        size_t place;
        host::Ref<host::GameObject> position;
    };
    thread_local std::vector<Keyed> keyed;
    keyed.clear();
    for (const auto& p : TrainingPosList) {
        const host::GameObject* o = p.Get();
        const TrainingPosActor* a = o ? o->GetComponent<TrainingPosActor>() : nullptr;
        keyed.push_back({a ? a->nameNumber : INT32_MAX, keyed.size(), p});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.number != b.number ? a.number < b.number : a.place < b.place;
    });
    for (size_t i = 0; i < TrainingPosList.size(); ++i) TrainingPosList[i] = keyed[i].position;
}

}  // namespace Game::Managers
