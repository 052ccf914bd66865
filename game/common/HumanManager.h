// The battle's manager: the living soldiers, the flag that freezes the battle (levelFinish, with
// stopController for the robots at war) and the soul and cash templates. "HumanDied" travels on
// its bus.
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

    // The cash drop of a fallen enemy: it grows, spins and jumps onto `landing`, then pops.
    static void DropCash(host::GameObject& cash, const host::Ref<host::GameObject>& landing);

    MECH_FIELDS(HumanManager, Vantoro::ManagerFramework::Manager<HumanManager>, MECH_FIELD(levelFinish),
                MECH_FIELD(stopController), MECH_FIELD(HumanList), MECH_FIELD(soul), MECH_FIELD(cashEnemy))

protected:
    void MB_Listen(bool status) override;
    void MB_Tick() override;

private:
    // Play, Continue and Retry: the battle runs again.
    void Resume(const host::Args&);
};

}  // namespace Game::Managers
