// An animated tutorial arrow: its parent holder pops in whenever it is shown, and the arrow
// itself bobs up and down for ever.
#pragma once

#include "host/core/Component.h"

class TutorialArrow : public host::Component {
public:
    // Pops in to 2.3 instead of 1 when re-shown.
    bool bigArrow = false;
    // Local height the arrow bobs to, and the seconds of one bob.
    float moveY = 0;
    float duration = 1;

    void OnEnabled() override;
    void OnBegin() override;

    MECH_FIELDS(TutorialArrow, host::Component, MECH_FIELD(bigArrow), MECH_FIELD(moveY), MECH_FIELD(duration))
};
