#include "game/robots/faractor.h"

#include <utility>

#include "game/common/TimeManager.h"

using Game::Managers::TimeManager;

void faractor::MB_Begin() {
    gameObject().SetActive(true);
    // The timers are bound to the object, not to this component: a hidden object's components
    // stay alive, so the later switches still run.
    static constexpr std::pair<float, bool> kSwitches[] = {{0.5f, false}, {0.7f, true}, {1.2f, false},
                                                           {1.4f, false}, {1.7f, true}, {2.2f, false}};
    for (const auto& step : kSwitches) {
        const bool show = step.second;
        TimeManager::After(*this, step.first, [this, show] { gameObject().SetActive(show); });
    }
}
