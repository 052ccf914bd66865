// Keeps the AIPath of its object heading for `target` as it moves; with no target the path's
// destination stays as it was.
#pragma once

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Ref.h"

namespace host {

class AIDestinationSetter : public Component {
public:
    Ref<GameObject> target;
    MECH_FIELDS(AIDestinationSetter, Component, MECH_FIELD(target))
};

}  // namespace host
