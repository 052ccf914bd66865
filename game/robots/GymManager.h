// The gym's bookkeeping: the free gym positions in the order they joined, and the robots sent to
// the gym and not yet gone.
#pragma once

#include <vector>

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/core/Ref.h"

namespace Game::Managers {

class GymManager : public Vantoro::ManagerFramework::Manager<GymManager> {
public:
    std::vector<host::Ref<host::GameObject>> GymPosList;
    std::vector<host::Ref<host::GameObject>> GymList;

    MECH_FIELDS(GymManager, Vantoro::ManagerFramework::Manager<GymManager>, MECH_FIELD(GymPosList),
                MECH_FIELD(GymList))

protected:
    void MB_Tick() override;
};

}  // namespace Game::Managers
