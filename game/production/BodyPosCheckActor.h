// A queue place of heads that carry a body (HeadQueueSlotActor: slot i of
// ProductionLineManager.BodyLocationList).
#pragma once

#include "game/production/LineSlotActor.h"

class BodyPosCheckActor : public HeadQueueSlotActor {
public:
    BodyPosCheckActor() : HeadQueueSlotActor(&Line::BodyLocationList) {}

    MECH_FIELDS(BodyPosCheckActor, HeadQueueSlotActor)
};
