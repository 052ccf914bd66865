// A marker without behaviour.
#pragma once

#include "host/core/Component.h"

class wantedSetterActor : public host::Component {
public:
    MECH_FIELDS(wantedSetterActor, host::Component)
};
