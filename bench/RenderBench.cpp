// Frame time of the windowed renderer: the demo scene plus a grid of extra objects, in a real
// window (run under xvfb-run where there is no display). Reports milliseconds per frame.
#ifdef MECHLINE_HAS_WINDOW
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/camera/CameraComponents.h"
#include "host/core/World.h"
#include "host/gfx/GfxComponents.h"
#include "host/render/RunWindowed.h"
#include "host/render/WindowDemo.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/DemoComponents.h"
#include "host/ui/UiComponents.h"

namespace {

void BM_WindowFrame(benchmark::State& state) {
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
        state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x1024x24\"");
        return;
    }
    host::RegisterGfxComponents();
    host::RegisterCameraComponents();
    host::RegisterUiComponents();
    host::RegisterSceneComponents();
    const int warmup = 20, measured = 120;
    for (auto _ : state) {
        host::World world;
        host::AssetLibrary assets(world, std::filesystem::path(MECHLINE_SOURCE_DIR) / "assets");
        host::BuildWindowDemo(world, assets, {.skybox = true, .extraObjects = int(state.range(0))});
        host::WindowOptions o;
        o.vsync = false;
        o.fixedFrameTime = 1.0 / 60;
        o.maxFrames = warmup + measured;
        if (const char* shot = std::getenv("MECHLINE_BENCH_SHOT")) {
            o.screenshotPath = std::string(shot) + std::to_string(state.range(0)) + ".png";
            o.screenshotAt = 1.0;
        }
        using Clock = std::chrono::steady_clock;
        Clock::time_point start;
        long frame = 0;
        host::RunWindowed(world, o, [&](host::World&) {
            if (++frame == warmup) start = Clock::now();
        });
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds / measured);
    }
    state.counters["objects"] = double(state.range(0) + 20);
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
#endif
