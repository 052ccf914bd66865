// The arm montage point, where a head waits for its arms (LineSlotActor: slot i of
// ProductionLineManager.ArmMontajPos).
#pragma once

#include "game/production/LineSlotActor.h"

class ArmMontagePosCheckActor : public LineSlotActor {
public:
    ArmMontagePosCheckActor() : LineSlotActor(&Line::ArmMontajPos) {}

    MECH_FIELDS(ArmMontagePosCheckActor, LineSlotActor)
};
