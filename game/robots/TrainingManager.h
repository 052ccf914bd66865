// The polygon's (shooting range's) bookkeeping: the free shooting positions, ascending by number,
// and the robots sent to the polygon and not yet gone.
#pragma once

#include <vector>

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/core/Ref.h"
#include "host/scene/Asset.h"

namespace Game::Managers {

class TrainingManager : public Vantoro::ManagerFramework::Manager<TrainingManager> {
public:
    std::vector<host::Ref<host::GameObject>> TrainingPosList;
    std::vector<host::Ref<host::GameObject>> TrainingList;
    host::TemplateRef bulletDecallDirt;

    MECH_FIELDS(TrainingManager, Vantoro::ManagerFramework::Manager<TrainingManager>,
                MECH_FIELD(TrainingPosList), MECH_FIELD(TrainingList), MECH_FIELD(bulletDecallDirt))

protected:
    void MB_Tick() override;
};

}  // namespace Game::Managers
