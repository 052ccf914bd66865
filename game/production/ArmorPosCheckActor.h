// One of the armor station's path points (LineSlotActor: slot i of ProductionLineManager.ArmorPoints).
#pragma once

#include "game/production/LineSlotActor.h"

class ArmorPosCheckActor : public LineSlotActor {
public:
    ArmorPosCheckActor() : LineSlotActor(&Line::ArmorPoints) {}

    MECH_FIELDS(ArmorPosCheckActor, LineSlotActor)
};
