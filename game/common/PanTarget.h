// A station area the cameras' tours pan to (the gym, the polygon, the attack field): the level
// holds the areas' holders, and the cameras (player/) reach the point through this.
#pragma once

#include "host/core/Ref.h"

namespace host {
class GameObject;
}

class PanTarget {
public:
    // Where the tour's camera looks; none when unset.
    virtual host::Ref<host::GameObject> PanPoint() const = 0;

protected:
    ~PanTarget() = default;
};
