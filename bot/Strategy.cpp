#include "bot/Strategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bot {

namespace {
// The level's layout as the player sees it (docs/level-layout.md): the hall west of x 44, the
// staging yard east of it north of the war door (z 0), the battlefield south of the door.
constexpr float kHallEast = 44;
constexpr host::Vec3 kHallInside{36, 0, 34};
constexpr host::Vec3 kFactoryMiddle{11.5f, 0, 38};
constexpr host::Vec3 kBeforeTheDoor{70, 0, 6};  // the arming zone in front of the war door
constexpr float kOnPad = 1.6f;
constexpr double kZoneSeconds = 8, kButtonSeconds = 6, kPadSeconds = 15, kDropSeconds = 10;
constexpr double kUnlitSeconds = 1.0;
// A goal not reached in this time is given up.
constexpr double kGiveUpSeconds = 30;
constexpr double kPadPatience = 2.5, kZonePatience = 3, kRefusedSeconds = 60;
constexpr float kDropSafety = 18;
// How far from its target the player stands to shoot (its sight reaches 50 m).
constexpr float kStandOff = 24;

float Flat(host::Vec3 a, host::Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool InHall(host::Vec3 p) {
    return p.x < kHallEast && p.z > 0;
}
}  // namespace

const char* GoalName(Goal::Kind kind) {
    switch (kind) {
        case Goal::Kind::None:
            return "none";
        case Goal::Kind::Zone:
            return "zone";
        case Goal::Kind::Button:
            return "button";
        case Goal::Kind::Pad:
            return "pad";
        case Goal::Kind::Drop:
            return "drop";
        case Goal::Kind::Fight:
            return "fight";
        case Goal::Kind::Heal:
            return "heal";
        case Goal::Kind::Wait:
            return "wait";
    }
    return "unknown";
}

void Strategy::Reset() {
    goal_ = {};
    since_ = 0;
    arrivedAt_ = unlitSince_ = -1;
    nextZone_ = 0;
    partsPaid_ = 0;
    startPrice_ = 0;
    healing_ = false;
    litWhileThere_ = false;
    idleArrow_ = {};
    refused_.clear();
}

bool Strategy::Arrived(const Sight& sight) const {
    return sight.player && Flat(sight.playerAt, goal_.at) <= kOnPad;
}

bool Strategy::AtWar(const Sight& sight) const {
    return sight.player && !InHall(sight.playerAt);
}

void Strategy::Take(const Goal& goal, double now, bool afresh) {
    const bool same = goal.kind == goal_.kind && goal.index == goal_.index && goal.pad == goal_.pad;
    goal_ = goal;
    if (same && !afresh) return;
    since_ = now;
    arrivedAt_ = unlitSince_ = -1;
    startPrice_ = 0;
    litWhileThere_ = false;
}

const Goal& Strategy::Choose(const Sight& sight, double now) {
    if (!sight.player || sight.screen != Screen::InGame) {
        goal_ = {};
        return goal_;
    }
    const float share = sight.health / std::max(sight.maxHealth, 1.0f);
    if (share <= kHealBelow && AtWar(sight)) healing_ = true;
    // The hall heals at once; the bar fills over a few seconds, and the bot waits for it.
    if (healing_ && share >= 0.9f) healing_ = false;
    if (healing_) {
        Take({Goal::Kind::Heal, 0, {}, kHallInside}, now, false);
        return goal_;
    }
    if (Arrived(sight) && arrivedAt_ < 0) arrivedAt_ = now;
    if (std::any_of(sight.robots.begin(), sight.robots.end(), [](const Robot& r) { return r.alive; }))
        idleArrow_ = {};
    if (Finished(sight, now)) {
        const Goal::Kind was = goal_.kind;
        Goal next = Fresh(sight, now);
        // Fighting and waiting are chosen again at every look and go on as one task.
        const bool ongoing = next.kind == was && (was == Goal::Kind::Fight || was == Goal::Kind::Wait);
        Take(next, now, !ongoing);
    }
    return goal_;
}

bool Strategy::Finished(const Sight& sight, double now) {
    const bool arrived = arrivedAt_ >= 0;
    const double standing = arrived ? now - arrivedAt_ : 0;
    switch (goal_.kind) {
        case Goal::Kind::Zone: {
            const Pad& zone = sight.zones[goal_.index];
            if (!zone.present || zone.full) return true;
            if (!arrived) return now - since_ > kGiveUpSeconds;
            if (sight.cash <= 0) return true;
            if (zone.priceShown && startPrice_ == 0) startPrice_ = zone.price;
            // Paid up: the price goes out while the zone rests.
            if (startPrice_ > 0 && !zone.priceShown) {
                ++partsPaid_;
                nextZone_ = (goal_.index + 1) % 4;
                return true;
            }
            // A zone that takes nothing (shut in the tutorial) is left alone for a while.
            if (standing > kZonePatience && zone.priceShown && zone.price == startPrice_) {
                // Twice refused: shut for the rest of the level.
                const bool again = refused_.count(zone.name) > 0;
                refused_[zone.name] = again ? 1e18 : now + kRefusedSeconds / 2;
                nextZone_ = (goal_.index + 1) % 4;
                return true;
            }
            return standing > kZoneSeconds;
        }
        case Goal::Kind::Button: {
            const StationButton& button = sight.buttons[goal_.index];
            if (!button.present) return true;
            if (!arrived) return now - since_ > kGiveUpSeconds;
            if (button.lit) {
                unlitSince_ = -1;
                litWhileThere_ = true;
            } else if (unlitSince_ < 0) {
                unlitSince_ = now;
            }
            const bool done =
                (unlitSince_ >= 0 && now - unlitSince_ > kUnlitSeconds) || standing > kButtonSeconds;
            // An arrow can stay over a button that has nothing to release (the robots it would
            // send have fallen): standing there waits for ever; the line makes the next ones.
            const bool noRobots = std::none_of(sight.robots.begin(), sight.robots.end(),
                                               [](const Robot& r) { return r.alive; });
            if (done && !litWhileThere_ && noRobots && sight.buttonArrow[goal_.index])
                idleArrow_[goal_.index] = true;
            return done;
        }
        case Goal::Kind::Pad: {
            const auto pad = std::find_if(sight.upgrades.begin(), sight.upgrades.end(),
                                          [&](const Pad& p) { return p.name == goal_.pad; });
            if (pad == sight.upgrades.end() || !pad->present) return true;
            if (!arrived) return now - since_ > kGiveUpSeconds;
            if (startPrice_ == 0) startPrice_ = pad->price;
            // A pad that takes nothing from a player standing on it is left alone for a while.
            if (standing > kPadPatience && pad->priceShown && pad->price == startPrice_) {
                refused_[goal_.pad] = now + kRefusedSeconds;
                return true;
            }
            return !pad->priceShown || sight.cash <= kReserve || standing > kPadSeconds;
        }
        case Goal::Kind::Drop: {
            const bool still = std::any_of(sight.cashDrops.begin(), sight.cashDrops.end(),
                                           [&](host::Vec3 d) { return Flat(d, goal_.at) < 2; });
            return !still || standing > 1.5 || now - since_ > kDropSeconds;
        }
        default:
            return true;  // fighting, healing and waiting are chosen afresh at every look
    }
}

bool Strategy::UpgradesAllowed(const Sight& sight, double now) const {
    return partsPaid_ >= kPartsFirst || NextZone(sight, now) < 0;
}

int Strategy::NextZone(const Sight& sight, double now) const {
    for (int i = 0; i < 4; ++i) {
        const int k = (nextZone_ + i) % 4;
        const Pad& zone = sight.zones[k];
        if (auto r = refused_.find(zone.name); r != refused_.end() && r->second > now) continue;
        if (zone.present && !zone.full) return k;
    }
    return -1;
}

Goal Strategy::FightGoal(const Sight& sight) const {
    // North of the door: first to the arming zone in front of it; from there straight on
    // through the door, which opens as the player walks into it.
    const host::Vec3 p = sight.playerAt;
    const bool beforeTheDoor = p.z > 0 && p.z < 9 && std::fabs(p.x - kBeforeTheDoor.x) < 8;
    if (p.z > 0 && !beforeTheDoor) return {Goal::Kind::Fight, 0, {}, kBeforeTheDoor};
    // Within shooting range of the nearest enemy, on its side towards the door, and never ahead
    // of the robots' front.
    const Enemy* target = nullptr;
    for (const Enemy& e : sight.enemies)
        if (e.alive && (!target || Flat(e.at, sight.playerAt) < Flat(target->at, sight.playerAt)))
            target = &e;
    host::Vec3 spot{70, 0, -10};
    if (target) {
        host::Vec3 back{kBeforeTheDoor.x - target->at.x, 0, kBeforeTheDoor.z - target->at.z};
        const float length = std::max(back.magnitude(), 1e-3f);
        spot = target->at + back * (std::min(kStandOff, length) / length);
    }
    float front = -1e9f;
    for (const Robot& r : sight.robots)
        if (r.alive && r.at.z < 0) front = std::max(front, r.at.z);
    if (front > -1e9f) spot.z = std::max(spot.z, front + 4);
    spot.x = host::Clamp(spot.x, 54, 86);
    spot.z = host::Clamp(spot.z, -72, -4);
    return {Goal::Kind::Fight, 0, {}, spot};
}

Goal Strategy::Fresh(const Sight& sight, double now) {
    // The tutorials show the way with arrows.
    for (int k = 0; k < 4; ++k)
        if (sight.zoneArrow[k] && sight.cash > 0) return {Goal::Kind::Zone, k, {}, sight.zones[k].at};
    for (int b = 0; b < 3; ++b)
        if (sight.buttonArrow[b] && sight.buttons[b].present && (!idleArrow_[b] || sight.buttons[b].lit))
            return {Goal::Kind::Button, b, {}, sight.buttons[b].at};
    const bool upgrades = UpgradesAllowed(sight, now);
    for (host::Vec3 arrow : sight.upgradeArrows) {
        if (!upgrades) break;
        const Pad* under = nullptr;
        for (const Pad& p : sight.upgrades) {
            if (auto r = refused_.find(p.name); r != refused_.end() && r->second > now) continue;
            if (p.present && p.priceShown && Flat(p.at, arrow) < 4) under = &p;
        }
        if (under && sight.cash > kReserve) return {Goal::Kind::Pad, 0, under->name, under->at};
    }

    // Robots waiting at a station: the lit buttons, the war's first.
    for (int b : {Sight::kAction, Sight::kPolygon, Sight::kGym})
        if (sight.buttons[b].present && sight.buttons[b].lit)
            return {Goal::Kind::Button, b, {}, sight.buttons[b].at};

    // Upgrades the cash allows, the helper first: it works the line.
    const Pad* best = nullptr;
    for (const Pad& p : sight.upgrades) {
        if (!upgrades) break;
        if (!p.present || !p.priceShown || p.price <= 0 || p.price > sight.cash - kReserve) continue;
        if (auto r = refused_.find(p.name); r != refused_.end() && r->second > now) continue;
        if (!best || p.name == "HelperZone" || (best->name != "HelperZone" && p.price < best->price))
            best = &p;
    }
    if (best) return {Goal::Kind::Pad, 0, best->name, best->at};

    // The next part for the line.
    if (sight.cash >= 10)
        if (int k = NextZone(sight, now); k >= 0) return {Goal::Kind::Zone, k, {}, sight.zones[k].at};

    // Cash the fallen left, where no enemy stands close.
    const host::Vec3* drop = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const host::Vec3& d : sight.cashDrops) {
        bool safe = true;
        for (const Enemy& e : sight.enemies)
            if (e.alive && Flat(e.at, d) < kDropSafety) safe = false;
        const float far = Flat(d, sight.playerAt);
        if (safe && far < nearest) {
            nearest = far;
            drop = &d;
        }
    }
    if (drop) return {Goal::Kind::Drop, 0, {}, *drop};

    const bool enemiesLeft =
        std::any_of(sight.enemies.begin(), sight.enemies.end(), [](const Enemy& e) { return e.alive; });
    if (enemiesLeft) return FightGoal(sight);
    return {Goal::Kind::Wait, 0, {}, kFactoryMiddle};
}

}  // namespace bot
