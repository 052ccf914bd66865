// Whole-game figures of the real program:
//  - BM_AutoplayedLevel: the autoplayer plays the first level from a fresh save, headless on
//    simulated time; sim_per_wall is simulated seconds per wall second (run it on one core:
//    `taskset -c 0 mechline_bench --benchmark_filter=Autoplayed`), rss_MiB the resident memory
//    when the level ends, its fullest point;
//  - BM_StartToHomeMenu: from an empty process state to the first frame that shows the home
//    menu (settings, registration, the main scene, the first level built);
//  - BM_WindowedBattleFrame (window builds, under xvfb-run where there is no display): frame
//    time of a battle at 540x960 in the real window, the battle camera on the field, on the
//    first tutorial and on Level_01 (`MECHLINE_ASSETS` runs it on another tree of content).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "bench/BattleWorld.h"
#include "bot/PlayReport.h"
#include "host/core/World.h"
#include "shell/UiActor.h"

#ifdef MECHLINE_HAS_WINDOW
#include "host/core/Application.h"
#include "host/render/RunWindowed.h"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path FreshDir(const char* what) {
    const fs::path dir =
        fs::temp_directory_path() / ("mechline-" + std::string(what) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

app::Options Headless(const fs::path& dir) {
    app::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    o.scene = (fs::path(MECHLINE_SOURCE_DIR) / "assets" / "scenes" / "main.json").string();
    return o;
}

void BM_AutoplayedLevel(benchmark::State& state) {
    double simulated = 0, wall = 0, rss = 0;
    for (auto _ : state) {
        const fs::path dir = FreshDir("autoplay-bench");
        app::Options o = Headless(dir);
        o.autoplay = true;
        o.levels = 1;
        app::Runner runner(o);
        if (runner.Setup() >= 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        const float dt = static_cast<float>(o.frameTime);
        const Clock::time_point start = Clock::now();
        while (runner.Frame(dt) && runner.world().time().unscaledTime < 1200) {
        }
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        simulated += runner.world().time().unscaledTime;
        rss = static_cast<double>(bot::PlayReport::ResidentKiB()) / 1024.0;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        runner.Finish();
        fs::remove_all(dir);
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["rss_MiB"] = rss;
}
BENCHMARK(BM_AutoplayedLevel)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_StartToHomeMenu(benchmark::State& state) {
    const fs::path dir = FreshDir("start-bench");
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        app::Runner runner(Headless(dir));
        if (runner.Setup() >= 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        bool home = false;
        for (int frame = 0; frame < 600 && !home; ++frame) {
            runner.Frame(static_cast<float>(1.0 / 60.0));
            const auto* ui = runner.world().FindObjectOfType<Vantoro::Actors::UiActor>();
            const host::GameObject* menu = ui ? ui->menu_Home.Get() : nullptr;
            home = menu && menu->activeInHierarchy();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!home) state.SkipWithError("the home menu never showed");
        runner.Finish();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StartToHomeMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef MECHLINE_HAS_WINDOW
// Robots, infantry, heavy soldiers, tanks: the fullest battle of a level (the field's eight
// places held and a level's worth of robots at war), and the benchmarks' crowd.
void BM_WindowedBattleFrame(benchmark::State& state) {
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
        state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x1024x24\"");
        return;
    }
    const int savedFrameRate = host::Application::targetFrameRate();
    host::Application::SetTargetFrameRate(-1);
    const int warmup = 30, measured = 150;
    std::vector<double> medians, p95s;
    for (auto _ : state) {
        bench::Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                             static_cast<int>(state.range(2)), static_cast<int>(state.range(3)),
                             static_cast<int>(state.range(4)));
        battle.WatchFromTheField();
        battle.Frames(120);
        host::WindowOptions o;
        o.width = 540;
        o.height = 960;
        o.vsync = false;
        o.fixedFrameTime = 1.0 / 60;
        o.maxFrames = warmup + measured;
        std::vector<double> frames;
        Clock::time_point last;
        long frame = 0;
        const int rc = host::RunWindowed(battle.world, o, [&](host::World&) {
            // The game caps its frame rate when it begins (its configuration); nothing may
            // hold frames back here.
            host::Application::SetTargetFrameRate(-1);
            const Clock::time_point now = Clock::now();
            if (++frame > warmup) frames.push_back(std::chrono::duration<double>(now - last).count());
            last = now;
        });
        if (rc != 0 || frames.empty()) {
            state.SkipWithError("the window did not run (see the log above)");
            break;
        }
        double total = 0;
        for (double f : frames) total += f;
        state.SetIterationTime(total / static_cast<double>(frames.size()));
        std::sort(frames.begin(), frames.end());
        medians.push_back(frames[frames.size() / 2] * 1e3);
        p95s.push_back(frames[frames.size() * 95 / 100] * 1e3);
    }
    host::Application::SetTargetFrameRate(savedFrameRate);
    auto mean = [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return v.empty() ? 0 : s / static_cast<double>(v.size());
    };
    state.counters["median_ms"] = mean(medians);
    state.counters["p95_ms"] = mean(p95s);
    state.counters["fps"] = mean(medians) > 0 ? 1000.0 / mean(medians) : 0;
}
// Robots, infantry, heavy soldiers, tanks, and the level played (1: the first tutorial, 3: Level_01).
BENCHMARK(BM_WindowedBattleFrame)
    ->Args({12, 4, 2, 2, 1})
    ->Args({40, 40, 20, 6, 1})
    ->Args({12, 4, 2, 2, 3})
    ->Args({40, 40, 20, 6, 3})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

}  // namespace
