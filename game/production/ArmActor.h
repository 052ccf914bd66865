// Loose arms on the line (LinePartActor): they queue at ArmPosList and fly onto the head first in
// HeadBodyList, turning into its arm model (0/0/1), while fewer than five heads carry arms.
#pragma once

#include "game/production/LinePartActor.h"

class ArmActor : public LinePartActor {
public:
    ArmActor();

    MECH_FIELDS(ArmActor, LinePartActor, MECH_FIELD(head), MECH_FIELD_NAMED(model, "arm"))

protected:
    host::GameObject* Model(const HeadActor& head) const override;
    bool HasRoom(const Game::Managers::ProductionLineManager& line) const override;
};
