/*
 * Derives a level's score from the differences between successive looks. Observe opens a record
 * with Begin on the first in-game look that shows a player, updates the counts at later looks, and
 * closes it with End on an end menu. Objects are told apart by serial, so a look that repeats them
 * adds nothing.
 */
#include "bot/Scorekeeper.h"

namespace bot {

void Scorekeeper::Begin(const Sight& sight, double now, int64_t objects) {
    playing_ = true;
    current_ = {};
    current_.name = sight.level;
    current_.residentKiBAtStart = PlayReport::ResidentKiB();
    current_.objectsAtStart = objects;
    startedAt_ = now;
    // Cash already held at the start is the baseline and does not count as collected.
    lastCash_ = sight.cash;
    robots_.clear();
    enemies_.clear();
    fallen_.clear();
    priceShown_.clear();
    for (const Pad& p : sight.upgrades) priceShown_[p.name] = p.priceShown;
}

void Scorekeeper::End(bool won, double now) {
    playing_ = false;
    current_.won = won;
    current_.seconds = now - startedAt_;
    if (!won) current_.deaths += 1;  // a level is lost only by the player's death
    report_.levels.push_back(current_);
}

bool Scorekeeper::Observe(const Sight& sight, double now, int64_t objects) {
    if (!playing_) {
        if (sight.screen != Screen::InGame || !sight.player) return false;
        Begin(sight, now, objects);
    }
    if (sight.screen == Screen::Success || sight.screen == Screen::Fail) {
        End(sight.screen == Screen::Success, now);
        return true;
    }
    // On another screen the level stays open and nothing is counted.
    if (sight.screen != Screen::InGame) return false;

    // Only the net change is seen: 50 gained and 20 spent between two looks counts as 30
    // collected.
    if (sight.cash > lastCash_) current_.cashCollected += sight.cash - lastCash_;
    if (sight.cash < lastCash_) current_.cashSpent += lastCash_ - sight.cash;
    lastCash_ = sight.cash;

    for (const Robot& r : sight.robots)
        if (robots_.insert(r.object.handle().serial).second) current_.robotsBuilt += 1;

    // Marks all as unseen; those still unmarked after the loop have left the list.
    for (auto& [serial, tracked] : enemies_) tracked.seen = false;
    for (const Enemy& e : sight.enemies) {
        const uint32_t serial = e.object.handle().serial;
        // A fallen enemy may stay listed for many looks but counts once.
        if (fallen_.count(serial)) continue;
        if (e.alive) {
            enemies_[serial] = {e.kind, true};
        } else if (enemies_.count(serial)) {
            current_.kills[EnemyKindName(e.kind)] += 1;
            fallen_.insert(serial);
            enemies_.erase(serial);
        }
    }
    // An enemy that went from the field between two looks fell too.
    for (auto it = enemies_.begin(); it != enemies_.end();) {
        if (!it->second.seen) {
            current_.kills[EnemyKindName(it->second.kind)] += 1;
            fallen_.insert(it->first);
            it = enemies_.erase(it);
        } else {
            ++it;
        }
    }

    for (const Pad& p : sight.upgrades) {
        // A new name starts as false, so a pad first seen without a price is no purchase.
        bool& shown = priceShown_[p.name];
        if (shown && !p.priceShown) current_.upgrades.push_back(p.name);
        shown = p.priceShown;
    }
    return false;
}

}  // namespace bot
