// Every enemy on the battlefield (soldiers, vehicles and other registered enemies): the robots and
// the player pick their targets from EnemyList. Destroyed entries drop out each frame.
#pragma once

#include <vector>

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace Game::Managers {

class EnemyManager : public Vantoro::ManagerFramework::Manager<EnemyManager> {
public:
    std::vector<host::Ref<host::GameObject>> EnemyList;

    // The living entry of EnemyList nearest to point (straight-line distance, the first of
    // equally near ones); none when there is none.
    host::Ref<host::GameObject> NearestEnemy(host::Vec3 point) const;

    MECH_FIELDS(EnemyManager, Vantoro::ManagerFramework::Manager<EnemyManager>, MECH_FIELD(EnemyList))

protected:
    void MB_Tick() override;
};

}  // namespace Game::Managers
