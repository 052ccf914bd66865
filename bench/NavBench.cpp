// Navigation costs: a level-sized scan (60 x 60 m floor with walls, stations and a raised
// inner section) and one frame of many agents walking on it.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <vector>

#include "host/core/World.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/PathGraph.h"
#include "host/physics/BoxCollider.h"

namespace {

using namespace host;

GameObject& Box(World& w, Vec3 pos, Vec3 size, float yaw = 0) {
    GameObject& o = w.CreateObject("Box");
    o.transform().SetPosition(pos);
    o.transform().SetEulerAngles({0, yaw, 0});
    o.AddComponent<BoxCollider>()->size = size;
    return o;
}

PathGraph& BuildLevel(World& world) {
    Random rng(3);
    Box(world, {0, -0.5f, 0}, {60, 1, 60});
    Box(world, {-20, 0.15f, -20}, {12, 0.3f, 12});  // a raised section, climbable
    for (int i = 0; i < 6; ++i) Box(world, {-25.0f + i * 10, 1.5f, 5}, {1, 3, 14});
    for (int i = 0; i < 40; ++i)
        Box(world, {rng.Range(-28.0f, 28.0f), 1, rng.Range(-28.0f, 28.0f)},
            {rng.Range(0.5f, 3.0f), 2, rng.Range(0.5f, 3.0f)}, rng.Range(0.0f, 90.0f));
    auto* g = world.CreateObject("Pathfinding").AddComponent<PathGraph>();
    g->scanOnStart = false;
    return *g;
}

void BM_NavScan(benchmark::State& state) {
    World world;
    PathGraph& g = BuildLevel(world);
    for (auto _ : state) benchmark::DoNotOptimize(g.Scan());
    state.counters["polygons"] = g.polygonCount();
}
BENCHMARK(BM_NavScan)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- a plain Detour crowd

constexpr float kNavFrame = 1.0f / 60;
constexpr float kAgentSpeed = 5;
constexpr float kAgentAcceleration = 8;
constexpr int kCheckedFrames = 20;  // frames over which the graph's agents follow the plain crowd

// BM_NavAgents written straight on Detour: a crowd on the same mesh with the same settings and
// agent parameters, the agents placed where the graph places them, the same destinations, one
// crowd update per frame and the positions read back. It leaves out what PathGraph::Update does
// on the last metres of a way (braking, homing without separation, arrival): the walks keep
// every agent away from its end over the checked frames (MakeWalks).
class PlainCrowd {
public:
    PlainCrowd(const PathGraph& g, const std::vector<Vec3>& starts) {
        crowd_ = dtAllocCrowd();
        query_ = dtAllocNavMeshQuery();
        query_->init(g.navMesh(), 4096);
        crowd_->init(512, std::max(g.agentRadius, 0.1f) * 2, const_cast<dtNavMesh*>(g.navMesh()));
        dtObstacleAvoidanceParams oa = *crowd_->getObstacleAvoidanceParams(0);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 5;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 2;
        crowd_->setObstacleAvoidanceParams(0, &oa);
        filter_.setIncludeFlags(1);
        filter_.setExcludeFlags(0);
        for (Vec3 p : starts) {
            Vec3 on;
            g.ClosestPoint(p, on, std::max(g.agentRadius * 4, 2.0f));
            dtCrowdAgentParams ap{};
            ap.radius = g.agentRadius;
            ap.height = g.agentHeight;
            ap.maxAcceleration = kAgentAcceleration;
            ap.maxSpeed = kAgentSpeed;
            ap.collisionQueryRange = g.agentRadius * 12;
            ap.pathOptimizationRange = g.agentRadius * 30;
            ap.separationWeight = 2;
            ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            const float pos[3] = {on.x, on.y, on.z};
            ids_.push_back(crowd_->addAgent(pos, &ap));
        }
        positions_.resize(starts.size());
    }
    ~PlainCrowd() {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
    }
    void SetDestination(size_t i, Vec3 p) {
        const float target[3] = {p.x, p.y, p.z}, ext[3] = {1000, 1000, 1000};
        dtPolyRef ref = 0;
        float nearest[3];
        query_->findNearestPoly(target, ext, &filter_, &ref, nearest);
        if (ref) crowd_->requestMoveTarget(ids_[i], ref, nearest);
    }
    void Update(float dt) {
        crowd_->update(dt, nullptr);
        for (size_t i = 0; i < ids_.size(); ++i) {
            const float* p = crowd_->getAgent(ids_[i])->npos;
            positions_[i] = {p[0], p[1], p[2]};
        }
    }
    const std::vector<Vec3>& positions() const { return positions_; }

private:
    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::vector<int> ids_;
    std::vector<Vec3> positions_;
};

// Where the agents start and the destinations they are sent to, first one each, then four new
// ones a frame: destination k goes to agent k % agents (Redirect).
struct Walks {
    std::vector<Vec3> starts, destinations;
    Vec3 Next(size_t k) const { return destinations[k % destinations.size()]; }
};

// How near its end an agent may come before the graph's last-metres rules take it over: it
// homes in without separation within max(4 radii, stopping distance + 2 radii) of the end, 4
// radii here (PathGraph::Update), and brakes within speed^2 / (2 acceleration). The plain crowd
// does neither.
float EndRulesReach(const PathGraph& g) {
    const float homing = g.agentRadius * 4;
    const float braking = kAgentSpeed * kAgentSpeed / (2 * kAgentAcceleration);
    return std::max(homing, braking);
}

// Starts on the mesh (where the graph places an agent), and no destination nearer the start of
// its agent, both taken to the mesh, than the end rules' reach plus the way the agent can walk
// in the checked frames (and half a metre): until then every agent is on the plain crowd's terms.
Walks MakeWalks(const PathGraph& g, int agents) {
    Random rng(5);
    auto pick = [&] { return Vec3{rng.Range(-28.0f, 28.0f), 0, rng.Range(-28.0f, 28.0f)}; };
    const float placeRange = std::max(g.agentRadius * 4, 2.0f);  // as PathGraph places agents
    const float clear = EndRulesReach(g) + kAgentSpeed * kCheckedFrames * kNavFrame + 0.5f;
    Walks w;
    std::vector<Vec3> startsOnMesh;
    while (w.starts.size() < size_t(agents)) {
        const Vec3 p = pick();
        Vec3 on;
        if (!g.ClosestPoint(p, on, placeRange)) continue;
        w.starts.push_back(p);
        startsOnMesh.push_back(on);
    }
    const size_t count = size_t(agents) + 4096;
    while (w.destinations.size() < count) {
        const Vec3 p = pick();
        Vec3 end;
        if (!g.ClosestPoint(p, end, 1000)) continue;
        if (Distance(end, startsOnMesh[w.destinations.size() % startsOnMesh.size()]) < clear) continue;
        w.destinations.push_back(p);
    }
    return w;
}

std::vector<NavMeshAgent*> AddAgents(World& world, const Walks& w) {
    std::vector<NavMeshAgent*> agents;
    for (size_t i = 0; i < w.starts.size(); ++i) {
        GameObject& o = world.CreateObject("Agent");
        o.transform().SetPosition(w.starts[i]);
        auto* a = o.AddComponent<NavMeshAgent>();
        a->speed = kAgentSpeed;
        a->acceleration = kAgentAcceleration;
        a->SetDestination(w.destinations[i]);
        agents.push_back(a);
    }
    return agents;
}

// Frame f of the walk: four agents take new destinations.
template <class SetDestination>
void Redirect(const Walks& w, int frame, size_t agents, SetDestination set) {
    for (int k = 0; k < 4; ++k) {
        const size_t n = size_t(frame * 4 + k);
        set(n % agents, w.Next(agents + n));
    }
}

// The graph's agents against their twins in the plain crowd over the checked frames of the walk:
// the largest distance between twins at the end, and how near its end any agent of the graph came.
struct Comparison {
    float worst = 0;
    float nearestEnd = 1e30f;
};

Comparison CompareWithPlainCrowd(int count) {
    World world;
    PathGraph& g = BuildLevel(world);
    g.Scan();
    const Walks w = MakeWalks(g, count);
    std::vector<NavMeshAgent*> agents = AddAgents(world, w);
    PlainCrowd plain(g, w.starts);
    for (size_t i = 0; i < w.starts.size(); ++i) plain.SetDestination(i, w.destinations[i]);
    Comparison c;
    for (int f = 0; f < kCheckedFrames; ++f) {
        if (f >= 1) {
            Redirect(w, f, agents.size(), [&](size_t i, Vec3 p) { agents[i]->SetDestination(p); });
            Redirect(w, f, agents.size(), [&](size_t i, Vec3 p) { plain.SetDestination(i, p); });
        }
        world.Frame(kNavFrame);
        plain.Update(kNavFrame);
        for (NavMeshAgent* a : agents) c.nearestEnd = std::min(c.nearestEnd, a->remainingDistance());
    }
    for (size_t i = 0; i < agents.size(); ++i)
        c.worst = std::max(c.worst, Distance(agents[i]->transform().position(), plain.positions()[i]));
    return c;
}

void BM_NavAgents(benchmark::State& state) {
    World world;
    PathGraph& g = BuildLevel(world);
    g.Scan();
    const Walks w = MakeWalks(g, static_cast<int>(state.range(0)));
    std::vector<NavMeshAgent*> agents = AddAgents(world, w);
    for (int i = 0; i < 30; ++i) world.Frame(kNavFrame);
    int frame = 0;
    for (auto _ : state) {
        // Keep them walking: a few take a new destination each frame.
        Redirect(w, frame, agents.size(), [&](size_t i, Vec3 p) { agents[i]->SetDestination(p); });
        world.Frame(kNavFrame);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavAgents)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same walk on a plain Detour crowd, for reference; checked against the graph's agents
// over the first frames, while no agent is near enough its end for braking, homing or arrival,
// which the plain crowd leaves out.
void BM_NavAgentsPlainCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    PathGraph& g = BuildLevel(world);
    g.Scan();
    const Comparison c = CompareWithPlainCrowd(n);
    if (c.nearestEnd <= EndRulesReach(g))
        state.SkipWithError(
            "an agent came near its end in the checked frames: the walks no longer suit the check");
    else if (c.worst > 1e-3f)
        state.SkipWithError("the graph's agents and the plain crowd disagree");
    const Walks w = MakeWalks(g, n);
    PlainCrowd plain(g, w.starts);
    for (size_t i = 0; i < w.starts.size(); ++i) plain.SetDestination(i, w.destinations[i]);
    for (int i = 0; i < 30; ++i) plain.Update(kNavFrame);
    int frame = 0;
    for (auto _ : state) {
        Redirect(w, frame, w.starts.size(), [&](size_t i, Vec3 p) { plain.SetDestination(i, p); });
        plain.Update(kNavFrame);
        ++frame;
    }
    state.counters["max_position_diff"] = c.worst;
    state.counters["nearest_end"] = c.nearestEnd;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NavAgentsPlainCrowd)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
