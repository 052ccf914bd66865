/*
 * Swaps paired scene objects from the small layout to the large one, then has the current level's
 * path graph scanned again shortly after. innerSectionLevel makes the switch one-way.
 */
#include "game/upgrades/InnerSectionSpecial.h"

#include "game/common/TimeManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "host/input/Input.h"
#include "host/nav/PathGraph.h"

using Game::Managers::GameManagerPlus;
using Game::Managers::TimeManager;

namespace {
constexpr float kScanDelay = 0.1f;

// Each side is checked on its own, so a missing object does not stop its partner from switching.
void Swap(const host::Ref<host::GameObject>& off, const host::Ref<host::GameObject>& on) {
    if (host::GameObject* o = off.Get()) o->SetActive(false);
    if (host::GameObject* o = on.Get()) o->SetActive(true);
}
}  // namespace

void InnerSectionSpecial::Upgrade() {
    if (innerSectionLevel != InnerSectionLevel::Level1) return;
    Swap(lv1RightBoarder, lv2RightBoarder);
    Swap(frontBoarderLv1, frontBoarderLv2);
    Swap(backBoarderLv1, backBoarderLv2);
    Swap(innerPlaneLv1, innerPlaneLv2);
    // The level is looked up when the timer fires, so nothing is scanned if there is none by then.
    TimeManager::After(*this, kScanDelay, [] {
        const LevelSpecial* level = GameManagerPlus::CurrentLevel();
        if (host::PathGraph* graph = level ? level->pathfinding.Get() : nullptr) graph->Scan();
    });
    // Set at once, not after the scan, so a second call during the delay does nothing.
    innerSectionLevel = InnerSectionLevel::Level2;
}

void InnerSectionSpecial::OnTick() {
    const host::Input* input = host::Input::Current();
    if (input && input->GetKeyDown("G")) Upgrade();
}
