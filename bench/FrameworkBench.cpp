// Cost of the manager framework: publishing to Medium subscribers, and the actor registry.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "framework/Actor.h"
#include "framework/Manager.h"
#include "framework/Subscription.h"
#include "host/core/World.h"

namespace {

using namespace Vantoro::ManagerFramework;

class BenchManager : public Manager<BenchManager> {
public:
    using ManagerBase::Publish;
};

class Counter : public host::Component {
public:
    int64_t sum = 0;
    void OnTick(const host::Args& args) { sum += host::Arg(args, 0).AsInt(); }
};

class BenchActor : public Actor<BenchManager> {};

void BM_Publish(benchmark::State& state) {
    host::World world;
    BenchManager& manager = *world.CreateObject("Bus").AddComponent<BenchManager>();
    std::vector<Counter*> counters;
    for (int i = 0; i < state.range(0); ++i) {
        Counter* c = world.CreateObject("C").AddComponent<Counter>();
        manager.Subscribe("Tick", Subscription::Of<&Counter::OnTick>(c), Priority::Medium);
        counters.push_back(c);
    }
    manager.Subscribe("Tick", Subscription::Of<&Counter::OnTick>(counters[0]), Priority::Low);
    manager.Unsubscribe("Tick", Subscription::Of<&Counter::OnTick>(counters[0]), Priority::Low);
    manager.Publish("Tick", 1);

    const size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) manager.Publish("Tick", 1);
    const size_t allocations = bench::AllocationCount() - allocationsBefore;

    benchmark::DoNotOptimize(counters[0]->sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs_per_publish"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["ns_per_subscriber"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Publish)->Arg(1)->Arg(10)->Arg(100);

// Registering one more actor and unregistering it again, with range(0) actors registered.
void BM_RegisterActor(benchmark::State& state) {
    host::World world;
    BenchManager& manager = *world.CreateObject("Bus").AddComponent<BenchManager>();
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("A").AddComponent<BenchActor>();
    host::GameObject& spareObject = world.CreateObject("Spare");
    spareObject.SetActive(false);  // its own creation hook stays out of the way
    BenchActor& spare = *spareObject.AddComponent<BenchActor>();
    for (auto _ : state) {
        manager.RegisterActor_(spare);
        manager.UnregisterActor_(spare);
    }
    benchmark::DoNotOptimize(manager.Actors()->size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegisterActor)->Arg(10)->Arg(100);

}  // namespace
