// The leg montage point, where a head waits for its legs (LineSlotActor: slot i of
// ProductionLineManager.LegMontajPos).
#pragma once

#include "game/production/LineSlotActor.h"

class LegMontagePosCheckActor : public LineSlotActor {
public:
    LegMontagePosCheckActor() : LineSlotActor(&Line::LegMontajPos) {}

    MECH_FIELDS(LegMontagePosCheckActor, LineSlotActor)
};
