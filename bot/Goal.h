// Where the bot is headed and what it does there.
#pragma once

#include <string>

#include "host/core/Math.h"

namespace bot {

struct Goal {
    enum class Kind {
        None,    // stand still
        Zone,    // pay a creator zone (index: head, body, arm, leg)
        Button,  // stand on a station button (index: gym, polygon, action)
        Pad,     // pay an upgrade pad (name)
        Drop,    // pick up cash
        Fight,   // stand on the battlefield behind the robots, shooting
        Heal,    // back to the hall's floor, which heals
        Wait,    // stand somewhere out of the way
    };
    Kind kind = Kind::None;
    int index = 0;
    std::string pad;
    host::Vec3 at{};
};

const char* GoalName(Goal::Kind kind);

}  // namespace bot
