// Loading a scene file with many root objects (reading, building and moving them into the
// scene) and parsing an object with many members must stay linear in their number.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "host/core/JsonText.h"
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

namespace {

// One object with many members (a data file's table): parsing must stay linear in the keys.
void BM_ParseWideObject(benchmark::State& state) {
    std::string text = "{";
    for (int64_t i = 0; i < state.range(0); ++i)
        text += (i ? ",\"key " : "\"key ") + std::to_string(i) + "\": " + std::to_string(i);
    text += "}";
    for (auto _ : state) {
        host::Json doc = host::JsonText::Parse(text, 4);
        benchmark::DoNotOptimize(doc.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseWideObject)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
