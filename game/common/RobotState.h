// Where a robot is on its road through the stations. Nothing assigns War: a robot at war keeps
// WarQueue and is told apart by the WarActor it carries.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

enum class RobotState : int32_t {
    GymQueue = 0,
    Gym = 1,
    PolygonQueue = 2,
    Polygon = 3,
    WarQueue = 4,
    War = 5
};
MECH_ENUM_NAMES(RobotState, GymQueue, Gym, PolygonQueue, Polygon, WarQueue, War)
