// The battlefield roster: robots sent to war, soldiers and the player. Destroyed entries drop out
// each frame.
#pragma once

#include <vector>

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/core/Ref.h"

namespace Game::Managers {

class WarManager : public Vantoro::ManagerFramework::Manager<WarManager> {
public:
    std::vector<host::Ref<host::GameObject>> WarPosList;
    std::vector<host::Ref<host::GameObject>> WarList;
    std::vector<host::Ref<host::GameObject>> WarRobotList;

    MECH_FIELDS(WarManager, Vantoro::ManagerFramework::Manager<WarManager>, MECH_FIELD(WarPosList),
                MECH_FIELD(WarList), MECH_FIELD(WarRobotList))

protected:
    void MB_Tick() override;
};

}  // namespace Game::Managers
