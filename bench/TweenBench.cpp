// Cost of the tween engine: one frame of many concurrent moves, and churn of short tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "host/core/World.h"
#include "host/tween/Tween.h"
#include "host/tween/TweenSystem.h"
#include "host/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60;

std::vector<host::GameObject*> MakeObjects(host::World& world, int n) {
    std::vector<host::GameObject*> objs;
    objs.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        host::GameObject& o = world.CreateObject("o");
        o.transform().SetPosition({static_cast<float>(i), 0, 0});
        objs.push_back(&o);
    }
    return objs;
}

// One frame's update of N move tweens on distinct objects (they loop, so all stay running).
void BM_TweenUpdate(benchmark::State& state) {
    host::World world;
    const int n = static_cast<int>(state.range(0));
    auto objs = MakeObjects(world, n);
    host::TweenSystem& tweens = host::Tweens::Attach(world);
    host::Tweens::SetCapacity(50000, 5000);
    for (int i = 0; i < n; ++i)
        host::Tween::Move(*objs[static_cast<size_t>(i)], {0, 10, static_cast<float>(i)}, 2.0f)
            .SetLoops(-1, host::LoopType::Yoyo);
    for (int i = 0; i < 3; ++i) tweens.Update(kFrame);  // warm up
    const size_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) tweens.Update(kFrame);
    const size_t allocs = bench::AllocationCount() - allocsBefore;
    if (tweens.ActiveCount() != n) state.SkipWithError("tweens ended early");
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Arg(10000)->Arg(50000);

// Each frame: start N short tweens, run them to completion and recycle their records.
void BM_TweenChurn(benchmark::State& state) {
    host::World world;
    const int n = static_cast<int>(state.range(0));
    auto objs = MakeObjects(world, n);
    host::TweenSystem& tweens = host::Tweens::Attach(world);
    auto frame = [&] {
        for (host::GameObject* o : objs) host::Tween::MoveX(*o, 1, kFrame * 0.5f);
        tweens.Update(kFrame);
    };
    for (int i = 0; i < 3; ++i) frame();  // warm up: the pool reaches its size
    const size_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) frame();
    const size_t allocs = bench::AllocationCount() - allocsBefore;
    if (tweens.ActiveCount() != 0) state.SkipWithError("tweens left over");
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenChurn)->Arg(10000);

}  // namespace
