// A place of complete heads, on their way to the armor station (HeadQueueSlotActor: slot i of
// ProductionLineManager.LegLocationList).
#pragma once

#include "game/production/LineSlotActor.h"

class LegPosCheckActor : public HeadQueueSlotActor {
public:
    LegPosCheckActor() : HeadQueueSlotActor(&Line::LegLocationList) {}

    MECH_FIELDS(LegPosCheckActor, HeadQueueSlotActor)
};
