// The five capacity limits of the stations: how many robots may wait before the gym, the polygon
// and war, and how many may train at the gym and the polygon at once. The level start puts them
// back to 8, 5, 8, 5 and 8; the station upgrades raise them.
// Nothing of its own happens: the buttons, the line and the upgrades read and write the fields.
#pragma once

#include <cstdint>

#include "framework/Manager.h"

namespace Game::Managers {

class LimitManager : public Vantoro::ManagerFramework::Manager<LimitManager> {
public:
    int32_t gymWaitingLimit = 8;
    int32_t gymmingLimit = 5;
    int32_t polygonWaitingLimit = 8;
    int32_t polygonningLimit = 5;
    int32_t warWaitingLimit = 8;

    MECH_FIELDS(LimitManager, Vantoro::ManagerFramework::Manager<LimitManager>, MECH_FIELD(gymWaitingLimit),
                MECH_FIELD(gymmingLimit), MECH_FIELD(polygonWaitingLimit), MECH_FIELD(polygonningLimit),
                MECH_FIELD(warWaitingLimit))
};

}  // namespace Game::Managers
