/*
 * Settings that make the crowd follow the object; radius 0 means the graph's agentRadius.
 */
#include "host/nav/NavObstacle.h"

namespace host {

NavAgentBase::Settings NavObstacle::settings() const {
    Settings s;
    s.speed = 0;
    s.move = false;
    s.rotate = false;
    s.obstacle = true;
    s.radius = radius;
    return s;
}

}  // namespace host
