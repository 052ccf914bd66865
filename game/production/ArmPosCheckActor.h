// A queue place of heads that carry a body and arms (HeadQueueSlotActor: slot i of
// ProductionLineManager.ArmLocationList).
#pragma once

#include "game/production/LineSlotActor.h"

class ArmPosCheckActor : public HeadQueueSlotActor {
public:
    ArmPosCheckActor() : HeadQueueSlotActor(&Line::ArmLocationList) {}

    MECH_FIELDS(ArmPosCheckActor, HeadQueueSlotActor)
};
