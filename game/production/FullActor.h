// A marker without behaviour.
#pragma once

#include "host/core/Component.h"

class FullActor : public host::Component {
public:
    MECH_FIELDS(FullActor, host::Component)
};
