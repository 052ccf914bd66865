// Loose legs on the line (LinePartActor): they queue at LegPosList and fly onto the head first in
// HeadBodyArmList, turning into its leg model (0/0/0/0), while the gym's waiting list has room.
#pragma once

#include "game/production/LinePartActor.h"

class LegActor : public LinePartActor {
public:
    LegActor();

    MECH_FIELDS(LegActor, LinePartActor, MECH_FIELD(head), MECH_FIELD_NAMED(model, "leg"))

protected:
    host::GameObject* Model(const HeadActor& head) const override;
    bool HasRoom(const Game::Managers::ProductionLineManager& line) const override;
};
