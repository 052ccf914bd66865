// A queue place of loose legs (LineSlotActor: slot i of ProductionLineManager.LegPosList).
#pragma once

#include "game/production/LineSlotActor.h"

class LegPosActor : public LineSlotActor {
public:
    LegPosActor() : LineSlotActor(&Line::LegPosList) {}

    MECH_FIELDS(LegPosActor, LineSlotActor)
};
