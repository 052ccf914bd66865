// Keeps the score of an autoplayed run from what the bot sees: a level begins when its
// in-game screen opens and ends with the success or the fail menu; in between it counts the
// robots that appear, the enemies that fall (by kind), the cash that comes in and goes out,
// and the pads that are paid off.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "bot/PlayReport.h"
#include "bot/Sight.h"

namespace bot {

class Scorekeeper {
public:
    // One look; `now` in simulated seconds, `objects` the scene's live objects (noted when a
    // level starts). Returns true when a level ended at this look.
    bool Observe(const Sight& sight, double now, int64_t objects = 0);

    PlayReport& report() { return report_; }
    const PlayReport& report() const { return report_; }
    bool playing() const { return playing_; }

private:
    void Begin(const Sight& sight, double now, int64_t objects);
    void End(bool won, double now);

    PlayReport report_;
    LevelRecord current_;
    bool playing_ = false;
    double startedAt_ = 0;
    int lastCash_ = 0;
    std::set<uint32_t> robots_;
    struct Tracked {
        EnemyKind kind;
        bool seen;
    };
    std::map<uint32_t, Tracked> enemies_;  // alive at the last look, by object serial
    std::set<uint32_t> fallen_;
    std::map<std::string, bool> priceShown_;  // by pad name
};

}  // namespace bot
