// The battle's manager: the living soldiers, the flag that freezes the battle (levelFinish, with
// stopController for the robots at war) and the soul and cash templates. "HumanDied" travels on
// its bus.
//
// Holds the fields; the behaviour comes with the soldier code.
#pragma once

#include <vector>

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/scene/Asset.h"

namespace Game::Managers {

class HumanManager : public Vantoro::ManagerFramework::Manager<HumanManager> {
public:
    bool levelFinish = false;
    bool stopController = false;
    std::vector<host::Ref<host::GameObject>> HumanList;
    host::TemplateRef soul;
    host::TemplateRef cashEnemy;

    MECH_FIELDS(HumanManager, Vantoro::ManagerFramework::Manager<HumanManager>, MECH_FIELD(levelFinish),
                MECH_FIELD(stopController), MECH_FIELD(HumanList), MECH_FIELD(soul), MECH_FIELD(cashEnemy))
};

}  // namespace Game::Managers
