// Loading a scene file with many root objects: reading, building and moving them into the
// scene must stay linear in the number of roots.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/core/World.h"
#include "host/scene/AssetLibrary.h"

namespace {

std::string ManyRoots(int64_t count) {
    std::string text = R"({"scene": "Many", "objects": [)";
    for (int64_t i = 0; i < count; ++i) {
        if (i) text += ',';
        text += R"({"name": "Crate )" + std::to_string(i) + R"(", "transform": {"position": [)" +
                std::to_string(i % 100) + ", 0, " + std::to_string(i / 100) + "]}}";
    }
    return text + "]}";
}

void BM_LoadSceneRoots(benchmark::State& state) {
    const std::string text = ManyRoots(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<host::World>();
        auto assets = std::make_unique<host::AssetLibrary>(*world);
        state.ResumeTiming();
        host::Scene& scene = assets->LoadSceneText(text, "many.json");
        benchmark::DoNotOptimize(scene.roots.data());
        state.PauseTiming();
        assets.reset();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSceneRoots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
