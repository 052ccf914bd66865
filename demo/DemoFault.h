// Fails in its tick once `failAfter` frames have passed (a fault of game code, for the tests of
// what the program does when a component stops); counts its ticks until then.
#pragma once

#include "host/core/Component.h"

namespace demo {

class DemoFault : public host::Component {
public:
    int32_t failAfter = 1;
    int32_t ticks = 0;
    void OnTick() override;
    MECH_FIELDS(DemoFault, host::Component, MECH_FIELD(failAfter), MECH_FIELD(ticks))
};

}  // namespace demo
