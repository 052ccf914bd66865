// Frame time of the windowed renderer: the demo scene plus a grid of extra objects, in a real
// window (run under xvfb-run where there is no display). Reports milliseconds per frame (the mean
// as the time, the median and 95th percentile as counters).
#ifdef MECHLINE_HAS_WINDOW
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "demo/DemoComponents.h"
#include "demo/WindowDemo.h"
#include "host/camera/CameraComponents.h"
#include "host/core/Application.h"
#include "host/core/World.h"
#include "host/gfx/GfxComponents.h"
#include "host/render/RunWindowed.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/SceneComponents.h"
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
    // Nothing may hold frames back: no vsync, no frame cap.
    const int savedFrameRate = host::Application::targetFrameRate();
    host::Application::SetTargetFrameRate(-1);
    const int warmup = 20, measured = 120;
    std::vector<double> medians, p95s;
    for (auto _ : state) {
        host::World world;
        host::AssetLibrary assets(world, demo::AssetsDir());
        demo::BuildWindowDemo(world, assets, {.skybox = true, .extraObjects = int(state.range(0))});
        host::WindowOptions o;
        o.vsync = false;
        o.fixedFrameTime = 1.0 / 60;
        o.maxFrames = warmup + measured;
        // Frame to frame, at the same point of the loop: window set-up and teardown stay out.
        using Clock = std::chrono::steady_clock;
        std::vector<double> frames;
        Clock::time_point last;
        long frame = 0;
        int rc = host::RunWindowed(world, o, [&](host::World&) {
            Clock::time_point now = Clock::now();
            if (++frame > warmup) frames.push_back(std::chrono::duration<double>(now - last).count());
            last = now;
        });
        if (rc != 0 || frames.empty()) {
            state.SkipWithError("the window did not run (see the log above)");
            break;
        }
        double total = 0;
        for (double f : frames) total += f;
        state.SetIterationTime(total / double(frames.size()));
        std::sort(frames.begin(), frames.end());
        medians.push_back(frames[frames.size() / 2] * 1e3);
        p95s.push_back(frames[frames.size() * 95 / 100] * 1e3);
    }
    host::Application::SetTargetFrameRate(savedFrameRate);
    auto mean = [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return v.empty() ? 0 : s / double(v.size());
    };
    state.counters["objects"] = double(state.range(0) + 20);
    state.counters["median_ms"] = mean(medians);
    state.counters["p95_ms"] = mean(p95s);
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
#endif
