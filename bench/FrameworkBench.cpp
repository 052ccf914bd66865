// Cost of the manager framework: publishing to Medium subscribers, and the actor registry.
#include <benchmark/benchmark.h>

#include <array>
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

// An actor with one subscription on its manager, as most game actors have.
class ListeningActor : public Actor<BenchManager> {
public:
    int64_t sum = 0;
    void OnTick(const host::Args& args) { sum += host::Arg(args, 0).AsInt(); }

protected:
    void MB_Listen(bool status) override {
        if (status) On<&ListeningActor::OnTick>(Manager(), "Tick");
    }
};

class PlainComponent : public host::Component {
public:
    int64_t sum = 0;
};

const EventName kTick("Tick");

void PublishCounters(benchmark::State& state, size_t allocations, int64_t sum, int64_t expected) {
    if (sum != expected) state.SkipWithError("the handlers did not all run");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs_per_publish"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["ns_per_subscriber"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Publishing "Tick" with one argument to range(0) Medium subscribers (and an emptied Low list),
// by the name as a string (byName) or as an interned EventName. Checked: every handler ran
// once per publish.
void RunPublish(benchmark::State& state, bool byName) {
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
    if (byName) {
        for (auto _ : state) manager.Publish("Tick", 1);
    } else {
        for (auto _ : state) manager.Publish(kTick, 1);
    }
    const size_t allocations = bench::AllocationCount() - allocationsBefore;

    int64_t sum = 0;
    for (Counter* c : counters) sum += c->sum;
    benchmark::DoNotOptimize(sum);
    PublishCounters(state, allocations, sum, static_cast<int64_t>(state.iterations() + 1) * state.range(0));
}

void BM_Publish(benchmark::State& state) {
    RunPublish(state, true);
}
BENCHMARK(BM_Publish)->Arg(1)->Arg(10)->Arg(100);

void BM_PublishInterned(benchmark::State& state) {
    RunPublish(state, false);
}
BENCHMARK(BM_PublishInterned)->Arg(1)->Arg(10)->Arg(100);

// The reference: a plain vector of function pointers with their targets, called in order with
// the same argument array built on the stack per publish, running the same handler.
void BM_PublishPlainDispatcher(benchmark::State& state) {
    host::World world;
    struct Entry {
        void (*fn)(void*, host::Args);
        void* target;
    };
    std::vector<Entry> entries;
    std::vector<Counter*> counters;
    for (int i = 0; i < state.range(0); ++i) {
        Counter* c = world.CreateObject("C").AddComponent<Counter>();
        entries.push_back({[](void* t, host::Args a) { static_cast<Counter*>(t)->OnTick(a); }, c});
        counters.push_back(c);
    }
    auto publish = [&entries](int value) {
        const std::array<host::Value, 1> values{host::Value(value)};
        const host::Args args(values.data(), values.size());
        for (const Entry& e : entries) e.fn(e.target, args);
    };
    publish(1);
    const size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) publish(1);
    const size_t allocations = bench::AllocationCount() - allocationsBefore;
    int64_t sum = 0;
    for (Counter* c : counters) sum += c->sum;
    benchmark::DoNotOptimize(sum);
    PublishCounters(state, allocations, sum, static_cast<int64_t>(state.iterations() + 1) * state.range(0));
}
BENCHMARK(BM_PublishPlainDispatcher)->Arg(1)->Arg(10)->Arg(100);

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

// Spawning range(0) objects with one component each and destroying them all again (one frame
// runs the destruction); the actors also register and subscribe once each.
template <class T>
void Churn(benchmark::State& state) {
    host::World world;
    BenchManager& manager = *world.CreateObject("Bus").AddComponent<BenchManager>();
    world.Frame(1 / 60.f);
    std::vector<host::GameObject*> spawned;
    spawned.reserve(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            host::GameObject& object = world.CreateObject("Spawned");
            object.AddComponent<T>();
            spawned.push_back(&object);
        }
        for (host::GameObject* object : spawned) world.Destroy(*object);
        spawned.clear();
        world.Frame(1 / 60.f);
    }
    benchmark::DoNotOptimize(manager.Actors()->size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_ChurnListeningActors(benchmark::State& state) {
    Churn<ListeningActor>(state);
}
void BM_ChurnPlainComponents(benchmark::State& state) {
    Churn<PlainComponent>(state);
}
BENCHMARK(BM_ChurnListeningActors)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChurnPlainComponents)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
