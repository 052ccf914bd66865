// A queue place of bare heads on the line (HeadQueueSlotActor: slot i of
// ProductionLineManager.HeadLocationList).
#pragma once

#include "game/production/LineSlotActor.h"

class HeadPosCheckActor : public HeadQueueSlotActor {
public:
    HeadPosCheckActor() : HeadQueueSlotActor(&Line::HeadLocationList) {}

    MECH_FIELDS(HeadPosCheckActor, HeadQueueSlotActor)
};
