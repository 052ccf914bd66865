// A queue place of loose arms (LineSlotActor: slot i of ProductionLineManager.ArmPosList).
#pragma once

#include "game/production/LineSlotActor.h"

class ArmPosActor : public LineSlotActor {
public:
    ArmPosActor() : LineSlotActor(&Line::ArmPosList) {}

    MECH_FIELDS(ArmPosActor, LineSlotActor)
};
