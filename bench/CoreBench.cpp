// Cost of the object model: a frame over many plain components.
#include <benchmark/benchmark.h>

#include "host/core/World.h"

namespace {

class Spinner : public host::Component {
public:
    float angle = 0;
    void OnTick() override { angle += 1.0f; }
};

void BM_FrameTicks(benchmark::State& state) {
    host::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("o").AddComponent<Spinner>();
    world.Frame(1.0f / 60);
    for (auto _ : state) world.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameTicks)->Arg(1000)->Arg(10000);

}  // namespace
