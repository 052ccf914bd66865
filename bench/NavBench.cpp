// Navigation costs: a level-sized scan (60 x 60 m floor with walls, stations and a raised
// inner section) and one frame of many agents walking on it.
#include <benchmark/benchmark.h>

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

void BM_NavAgents(benchmark::State& state) {
    World world;
    PathGraph& g = BuildLevel(world);
    g.Scan();
    Random rng(5);
    std::vector<NavMeshAgent*> agents;
    auto pick = [&] { return Vec3{rng.Range(-28.0f, 28.0f), 0, rng.Range(-28.0f, 28.0f)}; };
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.CreateObject("Agent");
        o.transform().SetPosition(pick());
        auto* a = o.AddComponent<NavMeshAgent>();
        a->speed = 5;
        a->SetDestination(pick());
        agents.push_back(a);
    }
    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60);
    int frame = 0;
    for (auto _ : state) {
        // Keep them walking: a few take a new destination each frame.
        for (int k = 0; k < 4; ++k) agents[size_t(frame * 4 + k) % agents.size()]->SetDestination(pick());
        world.Frame(1.0f / 60);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavAgents)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
