// How the bot plays: from each look at the screen it picks what to do next -- follow a
// tutorial arrow, stand on a lit station button, pay an upgrade pad it can afford, pay the
// creator zones in turn for the next robot, collect the cash that fallen enemies dropped, or
// fight beside its robots -- and keeps at a chosen task until it is done.
#pragma once

#include <array>
#include <map>
#include <string>

#include "bot/Goal.h"
#include "bot/Sight.h"

namespace bot {

class Strategy {
public:
    // Cash kept back from upgrades so that the line can go on making robots.
    static constexpr int kReserve = 80;
    // Parts the line is paid for in a level before any upgrade (two robots' worth): the
    // second tutorial's arrows lead to the pads first, and a player who follows them with all
    // the cash has none left for robots.
    static constexpr int kPartsFirst = 8;
    // At or below this share of its health the player leaves the battle to heal.
    static constexpr float kHealBelow = 0.35f;

    // The goal for this look (`now` in simulated seconds).
    const Goal& Choose(const Sight& sight, double now);
    // A new level (or a retry) starts: nothing is carried over.
    void Reset();
    const Goal& goal() const { return goal_; }

private:
    bool Finished(const Sight& sight, double now);
    Goal Fresh(const Sight& sight, double now);
    bool Arrived(const Sight& sight) const;
    bool AtWar(const Sight& sight) const;
    // The next creator zone of the round that takes cash now, or -1.
    int NextZone(const Sight& sight, double now) const;
    // Upgrades wait until the line has had its first parts, while there is a line to pay.
    bool UpgradesAllowed(const Sight& sight, double now) const;
    Goal FightGoal(const Sight& sight) const;
    void Take(const Goal& goal, double now, bool afresh);

    Goal goal_;
    double since_ = 0;
    double arrivedAt_ = -1;
    double unlitSince_ = -1;
    int nextZone_ = 0;
    int partsPaid_ = 0;
    int startPrice_ = 0;
    bool healing_ = false;
    bool litWhileThere_ = false;  // the button of the goal lit while the player stood on it
    // Buttons under a tutorial arrow that the player stood on unlit with no robot alive: their
    // arrows are passed over (the line comes first) until a robot is about again.
    std::array<bool, 3> idleArrow_{};
    std::map<std::string, double> refused_;  // pads that took nothing, until when
};

}  // namespace bot
