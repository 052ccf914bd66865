// The five capacity limits of the stations: how many robots may wait before the gym, the polygon
// and war, and how many may train at the gym and the polygon at once. The level start puts them
// back to their start values (LevelStart); the station upgrades raise them.
// Nothing else of its own happens: the buttons, the line and the upgrades read and write the fields.
#pragma once

#include <cstdint>

#include "framework/Manager.h"

namespace Game::Managers {

class LimitManager : public Vantoro::ManagerFramework::Manager<LimitManager> {
public:
    // The limits at each level's start: eight may wait at each queue, five train at once.
    static constexpr int32_t kStartWaiting = 8;
    static constexpr int32_t kStartTraining = 5;

    int32_t gymWaitingLimit = kStartWaiting;
    int32_t gymmingLimit = kStartTraining;
    int32_t polygonWaitingLimit = kStartWaiting;
    int32_t polygonningLimit = kStartTraining;
    int32_t warWaitingLimit = kStartWaiting;

    // Puts the five limits back to their start values.
    void LevelStart();

    MECH_FIELDS(LimitManager, Vantoro::ManagerFramework::Manager<LimitManager>, MECH_FIELD(gymWaitingLimit),
                MECH_FIELD(gymmingLimit), MECH_FIELD(polygonWaitingLimit), MECH_FIELD(polygonningLimit),
                MECH_FIELD(warWaitingLimit))

protected:
    // Answers GymDemand::waitingLimit.
    void MB_Init() override;
    // LevelStart on GameManagerPlus's LevelReset.
    void MB_Listen(bool status) override;

private:
    void OnLevelReset(const host::Args&) { LevelStart(); }
};

}  // namespace Game::Managers
