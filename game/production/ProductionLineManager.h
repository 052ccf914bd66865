// The shared state of the assembly line: the loose parts waiting at their queues, the heads at
// each assembly stage, and the slot markers the level places. The part-creation events and
// "OnRobotCreate" travel on its bus.
//
// Holds the fields; the behaviour comes with the production line code.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/Manager.h"
#include "host/core/GameObject.h"

namespace Game::Managers {

class ProductionLineManager : public Vantoro::ManagerFramework::Manager<ProductionLineManager> {
public:
    using ObjectList = std::vector<host::Ref<host::GameObject>>;

    ObjectList HeadList;
    ObjectList HeadBodyList;
    ObjectList HeadBodyArmList;
    ObjectList HeadBodyArmLegList;
    ObjectList HeadFinishList;
    ObjectList HeadLocationList;
    ObjectList BodyLocationList;
    ObjectList ArmLocationList;
    ObjectList LegLocationList;
    ObjectList BodyMontajPos;
    ObjectList ArmMontajPos;
    ObjectList LegMontajPos;
    ObjectList ArmorPoints;
    ObjectList BodyList;
    int32_t bodyListIndex = 0;
    ObjectList ArmList;
    int32_t armListIndex = 0;
    ObjectList LegList;
    int32_t legListIndex = 0;
    ObjectList BodyPosList;
    ObjectList ArmPosList;
    ObjectList LegPosList;
    int32_t creationLimit = 0;

    MECH_FIELDS(ProductionLineManager, Vantoro::ManagerFramework::Manager<ProductionLineManager>,
                MECH_FIELD(HeadList), MECH_FIELD(HeadBodyList), MECH_FIELD(HeadBodyArmList),
                MECH_FIELD(HeadBodyArmLegList), MECH_FIELD(HeadFinishList), MECH_FIELD(HeadLocationList),
                MECH_FIELD(BodyLocationList), MECH_FIELD(ArmLocationList), MECH_FIELD(LegLocationList),
                MECH_FIELD(BodyMontajPos), MECH_FIELD(ArmMontajPos), MECH_FIELD(LegMontajPos),
                MECH_FIELD(ArmorPoints), MECH_FIELD(BodyList), MECH_FIELD(bodyListIndex), MECH_FIELD(ArmList),
                MECH_FIELD(armListIndex), MECH_FIELD(LegList), MECH_FIELD(legListIndex),
                MECH_FIELD(BodyPosList), MECH_FIELD(ArmPosList), MECH_FIELD(LegPosList),
                MECH_FIELD(creationLimit))
};

}  // namespace Game::Managers
