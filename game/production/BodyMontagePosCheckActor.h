// The body montage point, where a head waits for its body (LineSlotActor: slot i of
// ProductionLineManager.BodyMontajPos).
#pragma once

#include "game/production/LineSlotActor.h"

class BodyMontagePosCheckActor : public LineSlotActor {
public:
    BodyMontagePosCheckActor() : LineSlotActor(&Line::BodyMontajPos) {}

    MECH_FIELDS(BodyMontagePosCheckActor, LineSlotActor)
};
