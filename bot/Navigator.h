// Finds the bot's way across the level: a path over the level's walkable graph (the floor a
// person sees, around the walls), followed corner by corner; straight on where the graph has
// no way (a closed door the player opens by walking into it).
#pragma once

#include <vector>

#include "host/core/Math.h"

namespace host {
class PathGraph;
}

namespace bot {

class Navigator {
public:
    // Within this flat distance of the goal the bot has arrived.
    static constexpr float kArrived = 0.9f;

    // The flat direction to walk from `from` to reach `to` (zero once arrived); `now` in
    // seconds paces the re-planning.
    host::Vec3 Toward(const host::PathGraph* graph, host::Vec3 from, host::Vec3 to, double now);
    // Flat distance left along the planned way.
    float remaining() const { return remaining_; }
    void Forget() { corners_.clear(); }

private:
    void Plan(const host::PathGraph* graph, host::Vec3 from, host::Vec3 to, double now);

    std::vector<host::Vec3> corners_;
    size_t next_ = 0;
    host::Vec3 goal_{};
    double plannedAt_ = -1e9;
    float remaining_ = 0;
};

}  // namespace bot
