// The navigation mesh of a level, built with Recast from the scene's static solid colliders:
// their tops are walkable where flat enough (on `walkableLayers`), every solid volume blocks the
// floor it stands on, with the agents' radius kept clear around it. Colliders with a rigid body
// (robots, bullets, the player) are not part of it. Scan() rebuilds it, e.g. after an upgrade
// opens new floor; agents on it keep walking to their destinations on the new mesh.
#pragma once

#include <memory>
#include <vector>

#include "host/core/Component.h"
#include "host/core/EnumNames.h"
#include "host/core/Math.h"
#include "host/physics/Physics.h"

namespace host {

class NavAgentBase;
struct NavMeshData;
}  // namespace host
struct dtCrowdAgent;
class dtNavMesh;
namespace host {

enum class PathStatus { Complete, Partial, Invalid };
MECH_ENUM_NAMES(PathStatus, Complete, Partial, Invalid)

class PathGraph : public Component {
public:
    LayerMask walkableLayers = kAllLayers;  // colliders whose tops may be walked on
    LayerMask obstacleLayers = 0;           // colliders that only block (also when on walkable layers)
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;  // degrees
    float cellSize = 0.25f;  // horizontal resolution of the build, metres
    bool scanOnStart = true;
    MECH_FIELDS(PathGraph, Component, MECH_FIELD(walkableLayers), MECH_FIELD(obstacleLayers),
                MECH_FIELD(agentRadius), MECH_FIELD(agentHeight), MECH_FIELD(maxClimb), MECH_FIELD(maxSlope),
                MECH_FIELD(cellSize), MECH_FIELD(scanOnStart))

    PathGraph();
    ~PathGraph() override;
    // Refuses a grid out of PathGraphGrid's bounds (FieldError naming the field).
    void CheckFields() const;

    // Rebuilds the mesh from the scene as it is now. False (with a log line) when nothing walkable
    // was found; the graph is then empty and agents on it stand still. The same input as the last
    // build (the same colliders where they were, the same settings) keeps the mesh as it is, and
    // a graph whose object is being destroyed or is inactive builds nothing.
    bool Scan();
    // Meshes built so far, for tests and benchmarks.
    int buildCount() const { return builds_; }
    bool scanned() const;
    int polygonCount() const;

    // The nearest point of the mesh within `range` (horizontally) of p.
    bool ClosestPoint(Vec3 p, Vec3& out, float range = 5.0f) const;
    // Corner points of the way from `from` to `to` (to the nearest reachable point when `to`
    // cannot be reached, which gives Partial).
    PathStatus FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    // The Detour mesh itself (for comparisons with a plain crowd), or nullptr before a scan.
    const dtNavMesh* navMesh() const;

    void OnBegin() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // --- used by the agents and the frame update ---
    void Attach(NavAgentBase& agent);
    void Detach(NavAgentBase& agent);
    // Moves the agents by dt, in steps of at most kMaxStep.
    void Update(float dt);
    static constexpr float kMaxStep = 0.1f;

private:
    void Step(float dt);
    friend class NavAgentBase;
    std::unique_ptr<NavMeshData> data_;
    uint64_t builtFrom_ = 0;  // a hash of the input of the mesh in data_
    int builds_ = 0;
    int crowdCapacity_ = 0;
    bool MakeCrowd(NavMeshData& data, int capacity);
    std::vector<NavAgentBase*> agents_;
    std::vector<NavAgentBase*> bySlot_;         // the agent in each slot of the crowd, or nullptr
    std::vector<NavAgentBase*> updateScratch_;  // agents_ as the update began
    void Readd(NavAgentBase& agent);
    // Length of the agent's whole way to the end of its corridor (a corner search of its own).
    float PathDistance(const dtCrowdAgent& ca) const;
    float RemainingPath(const NavAgentBase& agent) const;
    // A neighbour that has arrived and stands touching the agent on its side towards the end.
    bool BlockedByStanding(const NavAgentBase& agent, const dtCrowdAgent& ca) const;
};

}  // namespace host
