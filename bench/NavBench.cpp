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

// BM_NavAgents written straight on Detour: a crowd on the same mesh with the same settings and
// agent parameters, the agents placed where the graph places them, the same destinations, one
// crowd update per frame and the positions read back. (No braking or arrival: the measured
// frames and the check end before any agent gets near its destination.)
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
            ap.maxAcceleration = 8;
            ap.maxSpeed = 5;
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
// ones a frame.
struct Walks {
    std::vector<Vec3> starts, destinations;
    Vec3 Next(size_t k) const { return destinations[k % destinations.size()]; }
};

Walks MakeWalks(int agents) {
    Random rng(5);
    auto pick = [&] { return Vec3{rng.Range(-28.0f, 28.0f), 0, rng.Range(-28.0f, 28.0f)}; };
    Walks w;
    for (int i = 0; i < agents; ++i) {
        w.starts.push_back(pick());
        w.destinations.push_back(pick());
    }
    for (int i = 0; i < 4096; ++i) w.destinations.push_back(pick());
    return w;
}

std::vector<NavMeshAgent*> AddAgents(World& world, const Walks& w) {
    std::vector<NavMeshAgent*> agents;
    for (size_t i = 0; i < w.starts.size(); ++i) {
        GameObject& o = world.CreateObject("Agent");
        o.transform().SetPosition(w.starts[i]);
        auto* a = o.AddComponent<NavMeshAgent>();
        a->speed = 5;
        a->SetDestination(w.destinations[i]);
        agents.push_back(a);
    }
    return agents;
}

constexpr float kNavFrame = 1.0f / 60;

// Frame f of the walk: four agents take new destinations.
template <class SetDestination>
void Redirect(const Walks& w, int frame, size_t agents, SetDestination set) {
    for (int k = 0; k < 4; ++k) {
        const size_t n = size_t(frame * 4 + k);
        set(n % agents, w.Next(agents + n));
    }
}

// The largest distance between an agent of the graph and its twin in the plain crowd after
// `frames` frames of the walk.
float CompareWithPlainCrowd(int count, int frames) {
    World world;
    PathGraph& g = BuildLevel(world);
    g.Scan();
    const Walks w = MakeWalks(count);
    std::vector<NavMeshAgent*> agents = AddAgents(world, w);
    PlainCrowd plain(g, w.starts);
    for (size_t i = 0; i < w.starts.size(); ++i) plain.SetDestination(i, w.destinations[i]);
    for (int f = 0; f < frames; ++f) {
        if (f >= 1) {
            Redirect(w, f, agents.size(), [&](size_t i, Vec3 p) { agents[i]->SetDestination(p); });
            Redirect(w, f, agents.size(), [&](size_t i, Vec3 p) { plain.SetDestination(i, p); });
        }
        world.Frame(kNavFrame);
        plain.Update(kNavFrame);
    }
    float worst = 0;
    for (size_t i = 0; i < agents.size(); ++i)
        worst = std::max(worst, Distance(agents[i]->transform().position(), plain.positions()[i]));
    return worst;
}

void BM_NavAgents(benchmark::State& state) {
    World world;
    PathGraph& g = BuildLevel(world);
    g.Scan();
    const Walks w = MakeWalks(static_cast<int>(state.range(0)));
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
// over the first frames (before braking and arrival, which the plain crowd leaves out).
void BM_NavAgentsPlainCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const float difference = CompareWithPlainCrowd(n, 20);
    if (difference > 1e-3f) state.SkipWithError("the graph's agents and the plain crowd disagree");
    World world;
    PathGraph& g = BuildLevel(world);
    g.Scan();
    const Walks w = MakeWalks(n);
    PlainCrowd plain(g, w.starts);
    for (size_t i = 0; i < w.starts.size(); ++i) plain.SetDestination(i, w.destinations[i]);
    for (int i = 0; i < 30; ++i) plain.Update(kNavFrame);
    int frame = 0;
    for (auto _ : state) {
        Redirect(w, frame, w.starts.size(), [&](size_t i, Vec3 p) { plain.SetDestination(i, p); });
        plain.Update(kNavFrame);
        ++frame;
    }
    state.counters["max_position_diff"] = difference;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NavAgentsPlainCrowd)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
