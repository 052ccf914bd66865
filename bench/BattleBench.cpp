// A full battle frame on the real level: 40 robots at war, 40 infantry, 20 heavy soldiers and 6
// tanks from the real templates, all marching, aiming and shooting from their animations' events,
// with the bullets that makes. Fighters are made unkillable so the battle stays at full size.
// One iteration is one frame; the counters give the bullets in flight and the heap allocations
// per frame.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BattleWorld.h"

namespace {

using bench::Battle;
using bench::kFrame;

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(40, 40, 20, 6);
    battle.Frames(240);  // the fronts have met and the shooting has begun
    size_t bullets = 0, frames = 0;
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        battle.world.Frame(kFrame);
        ++frames;
    }
    const size_t allocations = bench::AllocationCount() - before;
    bullets = battle.Bullets();
    state.counters["bullets"] = static_cast<double>(bullets);
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
