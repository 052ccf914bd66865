/*
 * Follows a level through the visibility of its menus and writes a summary at its end. While the
 * in-game menu shows, OnTick gathers the counts; once it is hidden, the first end menu to show
 * gets the text from CardText. `playing_` links the two phases, so each level is reset once and
 * its card written once.
 */
#include "game/level/LevelResults.h"

#include <cmath>
#include <cstdio>

#include "game/battle/HumanSpawnManager.h"
#include "game/player/PlayerManager.h"
#include "game/robots/RobotManager.h"
#include "host/core/GameObject.h"

namespace {
bool Shown(const host::Ref<host::GameObject>& o) {
    const host::GameObject* g = o.Get();
    return g && g->activeInHierarchy();
}
}  // namespace

std::string LevelResults::CardText(const Counts& c) {
    // The kill count is a number that can hold fractions, as the kill counter shows it.
    char kills[32];
    // Within 0.001 of a whole number the count prints without decimals: 2.9996 gives "3", 2.5
    // gives "2.5".
    if (std::fabs(c.kills - std::round(c.kills)) < 1e-3f)
        std::snprintf(kills, sizeof kills, "%d", static_cast<int>(std::lround(c.kills)));
    else
        std::snprintf(kills, sizeof kills, "%.1f", static_cast<double>(c.kills));
    return "Robots built: " + std::to_string(c.robotsBuilt) + "\nKills: " + kills +
           "\nCash earned: " + std::to_string(c.cashEarned);
}

void LevelResults::OnTick() {
    const auto* players = Game::Managers::PlayerManager::Instance.Get();
    const int32_t cash = players ? players->cashCount : 0;
    if (Shown(menuInGame)) {
        // Starting from the current cash keeps money the player already had out of the earnings.
        // If the menu hides and returns before an end menu shows, the counts go on.
        if (!playing_) {
            playing_ = true;
            counts_ = {};
            robots_.clear();
            lastCash_ = cash;
        }
        // Spending only lowers the baseline: 100, 130, 90, 100 earns 30 + 10 = 40.
        if (cash > lastCash_) counts_.cashEarned += cash - lastCash_;
        lastCash_ = cash;
        if (const auto* robots = Game::Managers::RobotManager::Instance.Get())
            for (const host::Ref<host::GameObject>& r : robots->activeRobots)
                // The player stands among the robots (the enemies aim at both) but was not built.
                if (!r.handle().empty() && !(players && r == players->player) &&
                    robots_.insert(r.handle().serial).second)
                    ++counts_.robotsBuilt;
        // Copied, not added up: the spawn manager holds the running total.
        if (const auto* spawn = Game::Managers::HumanSpawnManager::Instance.Get())
            counts_.kills = spawn->killedHuman;
        return;
    }
    if (!playing_) return;
    const bool won = Shown(menuSuccess), lost = Shown(menuFail);
    // Between the in-game menu and an end menu there may be ticks with neither; the counts wait.
    if (!won && !lost) return;
    playing_ = false;
    if (host::Text* t = (won ? successText : failText).Get()) t->SetText(CardText(counts_));
}
