// Many objects in one place, for how the cost grows with their number:
//  - BM_RobotsOnOneSpot: n robots from the real template made on one spot of the started first
//    level, then 60 frames; one iteration is the whole run (making them and the frames);
//  - BM_BulletsOnOneSpot: n soldier bullets made on one spot, overlapping each other, and the first
//    frame after;
//  - BM_AgentsToOneSpot: n plain navigation agents (no game, no physics bodies) on one spot of a
//    flat floor, all sent to one place a few metres off, for 120 frames: they crowd in around it
//    and stand there, each held by the others.
// Near linear growth shows as a time per object (the counter, microseconds of the timed part)
// that stays about level. Run on one core: `taskset -c 0 mechline_bench --benchmark_filter=OnOneSpot`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/LevelWorld.h"
#include "game/battle/HumanActor.h"
#include "game/battle/HumanSpawnManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/robots/RobotManager.h"
#include "host/core/World.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/PathGraph.h"
#include "host/physics/BoxCollider.h"

namespace {

using namespace Game::Managers;
using Clock = std::chrono::steady_clock;

void BM_RobotsOnOneSpot(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<bench::LevelWorld>("crowd");
        host::GameObject* root = Game::Managers::GameManagerPlus::CurrentLevelRoot();
        const host::GameObject& robot = *RobotManager::Instance->robot.Get();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < n; ++i)
            level->world.Instantiate(robot, {10, 0, 10}, host::Quat::identity(), root);
        level->Frames(60);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_robot"] =
        seconds * 1e6 / static_cast<double>(n) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RobotsOnOneSpot)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BulletsOnOneSpot(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<bench::LevelWorld>("bullets");
        host::GameObject* root = Game::Managers::GameManagerPlus::CurrentLevelRoot();
        const HumanActor& soldier =
            *HumanSpawnManager::Instance->infantrySoldier.Get()->GetComponent<HumanActor>();
        const host::GameObject& bullet = *soldier.bulletHuman.Get();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < n; ++i)
            level->world.Instantiate(bullet, {60, 1, -20}, host::Quat::identity(), root);
        level->Frames(1);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_bullet"] =
        seconds * 1e6 / static_cast<double>(n) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BulletsOnOneSpot)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AgentsToOneSpot(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    int arrived = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<host::World>();
        host::GameObject& floor = world->CreateObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<host::BoxCollider>()->size = {120, 1, 120};
        world->CreateObject("Pathfinding").AddComponent<host::PathGraph>();
        std::vector<host::NavMeshAgent*> agents;
        for (int i = 0; i < n; ++i) {
            host::GameObject& o = world->CreateObject("Agent");
            agents.push_back(o.AddComponent<host::NavMeshAgent>());
            agents.back()->speed = 5;
        }
        world->Frame(1.0f / 60);  // the mesh is built
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        for (host::NavMeshAgent* a : agents) a->SetDestination({4, 0, 0});
        for (int f = 0; f < 120; ++f) world->Frame(1.0f / 60);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        arrived = 0;
        for (host::NavMeshAgent* a : agents) arrived += a->reachedEndOfPath();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_agent"] =
        seconds * 1e6 / static_cast<double>(n) / static_cast<double>(state.iterations());
    state.counters["arrived"] = arrived;
}
BENCHMARK(BM_AgentsToOneSpot)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
