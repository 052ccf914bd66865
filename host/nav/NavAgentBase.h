// What the navigation-mesh agent and the path-following agent share: a destination on a
// PathGraph (the one set, else the first in the loaded scenes), walked to every frame with
// Detour's crowd (local avoidance between agents). An unreachable destination takes the agent
// to the nearest reachable point. A disabled agent does nothing and keeps its destination.
#pragma once

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/nav/PathGraph.h"

namespace host {

class NavAgentBase : public Component {
public:
    Ref<PathGraph> graph;  // none: the first PathGraph of the loaded scenes
    MECH_FIELDS(NavAgentBase, Component, MECH_FIELD(graph))

    ~NavAgentBase() override;

    Vec3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    // A path is being searched for.
    bool pathPending() const;
    PathStatus pathStatus() const { return status_; }
    // Length of the path still ahead (to the nearest reachable point); the straight distance
    // while the path is pending, 0 without a destination.
    float remainingDistance() const;
    Vec3 velocity() const { return velocity_; }
    // At the end of its path, reachable destination or not: it came within the stop distance,
    // or it stands still within the arrival tolerance (the stop distance plus kArrivalSlack), or
    // standing agents between it and the end keep it from getting closer. An arrived agent
    // shoved farther than that from where it belongs walks back.
    bool reachedEndOfPath() const { return arrived_; }
    static constexpr float kArrivalSlack = 0.25f;
    // Moves the agent (and its object) to p at once, keeping its destination.
    void Warp(Vec3 p);

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    void RequestDestination(Vec3 p);
    void ClearDestination();

    // The derived agent's settings, read every frame.
    struct Settings {
        float speed = 3.5f;
        float acceleration = 8.0f;
        float angularSpeed = 120.0f;  // degrees per second
        float stopDistance = 0.0f;
        bool move = true;       // positions are applied (and the agent walks)
        bool rotate = true;     // turns toward its motion
        bool brake = true;      // slows down before the end
        bool obstacle = false;  // only kept clear: placed where its object is, never moved
        float radius = 0;       // in the crowd; 0: the graph's agent radius
    };
    virtual Settings settings() const = 0;
    // Called at the start of each nav update, before movement (a destination setter runs here).
    virtual void PreUpdate() {}

private:
    friend class PathGraph;
    friend class NavSystem;
    PathGraph* attached_ = nullptr;
    int crowdIndex_ = -1;
    Vec3 destination_{};
    Vec3 requested_{};  // the destination last sent to the crowd
    bool hasDestination_ = false;
    bool needsRequest_ = false;
    bool arrived_ = false;
    bool stopped_ = false;  // the crowd was told to stand
    bool pathPendingInCrowd_ = false;
    PathStatus status_ = PathStatus::Invalid;
    mutable float remaining_ = 0;
    mutable bool remainingWhole_ = true;  // remaining_ is the whole way, not a lower bound
    Vec3 velocity_{};
    Vec3 lastPosition_{};
    float lastSpeed_ = -1, lastAcceleration_ = -1;
    bool homing_ = false;  // on the last stretch: steers without separation
    float stillFor_ = 0;   // seconds it has stood near stillAt_ while walking
    Vec3 stillAt_{};
    float blockedAt_ = -1;  // how far from the end it stood when neighbours blocked it, else -1
};

}  // namespace host
