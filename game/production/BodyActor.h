// Loose bodies on the line (LinePartActor): they queue at BodyPosList, settle at slot 0 by
// sliding, and fly onto the head first in HeadList, turning into its body model (0/0).
#pragma once

#include "game/production/LinePartActor.h"

class BodyActor : public LinePartActor {
public:
    BodyActor();

    MECH_FIELDS(BodyActor, LinePartActor, MECH_FIELD_NAMED(model, "body"), MECH_FIELD(head))

protected:
    host::GameObject* Model(const HeadActor& head) const override;
    void MB_Begin() override;
};
