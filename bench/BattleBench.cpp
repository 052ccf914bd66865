// A full battle frame on the real level: 40 robots at war, 40 infantry, 20 heavy soldiers and 6
// tanks from the real templates, all marching, aiming and shooting from their animations' events,
// with the bullets that makes. Fighters are made unkillable so the battle stays at full size, and
// fire 2.4 times as fast as the templates so that some 300 bullets are in flight. One iteration is
// one frame of the steady battle; the counters give the bullets in flight (sampled every 30 frames), the heap
// allocations per frame and the shares of the frame spent in the physics step (with the contact
// hooks it calls) and in the navigation crowd; the rest is the game's own code and the host's
// stages around it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "bench/BattleWorld.h"

namespace {

using bench::Battle;
using bench::kFrame;

constexpr float kFireRate = 2.4f;
constexpr int kNavOrder = 100;  // the crowd's place in the routines stage

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_BattleFrame(benchmark::State& state) {
    double physics = 0, nav = 0, physicsStart = 0, navStart = 0;  // outlive the world's hooks
    Battle battle(40, 40, 20, 6);
    battle.FireFaster(kFireRate);
    // Stopwatches around the physics step and the crowd, in their own stages.
    battle.world.AddStageHook(host::Stage::Physics, -1000000, [&] { physicsStart = Now(); });
    battle.world.AddStageHook(host::Stage::Physics, 1000000, [&] { physics += Now() - physicsStart; });
    battle.world.AddStageHook(host::Stage::Routines, kNavOrder - 1, [&] { navStart = Now(); });
    battle.world.AddStageHook(host::Stage::Routines, kNavOrder + 1, [&] { nav += Now() - navStart; });
    // The fronts meet and the shooting begins within 240 frames; the bullets in flight, and with
    // them the pools of objects, components and physics pieces, keep growing to their working
    // size for some 1,000 more. From there on a frame takes nothing new from the heap.
    battle.Frames(1500);
    physics = nav = 0;
    size_t bullets = 0, frames = 0, census = 0;
    double total = 0;
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        const double start = Now();
        battle.world.Frame(kFrame);
        total += Now() - start;
        ++frames;
        if (frames % 30 == 0) {
            state.PauseTiming();  // the census allocates; it is left out of the count
            const size_t censusStart = bench::AllocationCount();
            bullets += battle.Bullets();
            census += bench::AllocationCount() - censusStart;
            state.ResumeTiming();
        }
    }
    const size_t allocations = bench::AllocationCount() - before - census;
    state.counters["bullets"] =
        frames >= 30 ? static_cast<double>(bullets) / static_cast<double>(frames / 30) : 0;
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["physics%"] = total > 0 ? 100 * physics / total : 0;
    state.counters["nav%"] = total > 0 ? 100 * nav / total : 0;
    state.counters["game%"] = total > 0 ? 100 * (total - physics - nav) / total : 0;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
