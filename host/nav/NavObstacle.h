// A body that walks by its own means (the player's rigid body) and that the path agents must
// steer around instead of walking into it: it stands in the crowd with its own radius, at its
// object's place every frame, and is never moved by the crowd. Agents do not count it as a
// standing neighbour that has taken their place.
#pragma once

#include "host/nav/NavAgentBase.h"

namespace host {

class NavObstacle : public NavAgentBase {
public:
    float radius = 0.6f;  // kept clear by the agents, metres (the body's own radius or a little more)
    MECH_FIELDS(NavObstacle, NavAgentBase, MECH_FIELD(radius))

protected:
    Settings settings() const override;
};

}  // namespace host
