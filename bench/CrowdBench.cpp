// Many objects in one place, for how the cost grows with their number:
//  - BM_RobotsOnOneSpot: n robots from the real template made on one spot of the started first
//    level, then 60 frames; one iteration is the whole run (making them and the frames);
//  - BM_BulletsOnOneSpot: n soldier bullets made on one spot, overlapping each other, and the first
//    frame after.
// Near linear growth shows as a time per object (the counter, microseconds of the timed part)
// that stays about level. Run on one core: `taskset -c 0 mechline_bench --benchmark_filter=OnOneSpot`.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/LevelWorld.h"
#include "game/battle/HumanActor.h"
#include "game/battle/HumanSpawnManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/robots/RobotManager.h"
#include "host/core/World.h"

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

}  // namespace
