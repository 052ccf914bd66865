/*
 * Turns a position and a goal into a direction to walk. Toward has Plan lay out corners ending at
 * or near the goal, passes over those already reached and points at the next. The plan, its goal
 * and its time last between calls.
 */
#include "bot/Navigator.h"

#include <cmath>

#include "host/nav/PathGraph.h"

namespace bot {

namespace {
constexpr double kReplanSeconds = 1.0;
constexpr float kCornerReached = 0.7f;

float Flat(host::Vec3 a, host::Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

void Navigator::Plan(const host::PathGraph* graph, host::Vec3 from, host::Vec3 to, double now) {
    corners_.clear();
    next_ = 0;
    goal_ = to;
    plannedAt_ = now;
    if (graph && graph->scanned()) {
        std::vector<host::Vec3> way;
        const host::PathStatus status = graph->FindPath(from, to, way);
        // An Invalid status leaves corners_ empty, so the goal becomes the only corner below.
        if (status != host::PathStatus::Invalid) corners_ = std::move(way);
    }
    // The graph's way may end short of the goal (a partial path): walk straight on from there.
    if (corners_.empty() || Flat(corners_.back(), to) > kCornerReached) corners_.push_back(to);
}

host::Vec3 Navigator::Toward(const host::PathGraph* graph, host::Vec3 from, host::Vec3 to, double now) {
    if (Flat(from, to) <= kArrived) {
        remaining_ = 0;
        return host::Vec3::zero();
    }
    // Replans after Forget, when the goal moved over 1 unit, or after a second. Plan leaves at
    // least one corner, so corners_[next_] exists.
    if (corners_.empty() || Flat(goal_, to) > 1.0f || now - plannedAt_ > kReplanSeconds)
        Plan(graph, from, to, now);
    while (next_ + 1 < corners_.size() && Flat(from, corners_[next_]) <= kCornerReached) ++next_;
    host::Vec3 corner = corners_[next_];
    remaining_ = Flat(from, corner);
    for (size_t i = next_ + 1; i < corners_.size(); ++i) remaining_ += Flat(corners_[i - 1], corners_[i]);
    return {corner.x - from.x, 0, corner.z - from.z};
}

}  // namespace bot
