// A queue place of loose bodies (LineSlotActor: slot i of ProductionLineManager.BodyPosList).
#pragma once

#include "game/production/LineSlotActor.h"

class BodyPosActor : public LineSlotActor {
public:
    BodyPosActor() : LineSlotActor(&Line::BodyPosList) {}

    MECH_FIELDS(BodyPosActor, LineSlotActor)
};
