/*
 * Carries a run from its options to an exit code, headless or in a window. Setup() merges the
 * options with the recorded timeline's settings, builds the world and its helpers in the order
 * they depend on each other, loads the scene and runs the exec commands; it returns -1 to go on,
 * or an exit code to stop with. RunHeadless() then calls Frame() until a limit or a quit, while
 * RunWindowed() hands the world to a window loop. Finish() writes the requested files and takes
 * the helpers apart.
 */
#include "app/Runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/Registration.h"
#include "host/core/ComponentType.h"
#include "host/core/Log.h"
#include "host/input/InputRecorder.h"
#include "host/scene/StateDump.h"
#include "host/storage/DataDirectory.h"
#include "host/storage/SettingsStore.h"
#include "host/storage/TextResources.h"

#ifdef MECHLINE_HAS_FRAMEWORK
#include "framework/CoreManager.h"
#endif
#ifdef MECHLINE_HAS_WINDOW
#include "host/render/RunWindowed.h"
#endif
#ifdef MECHLINE_HAS_BOT
#include "bot/Autoplayer.h"
#endif
#ifdef MECHLINE_HAS_GAME
#include "game/Playability.h"
#endif
#ifdef MECHLINE_HAS_UI
#include "host/ui/UiSystem.h"
#endif
#ifdef MECHLINE_HAS_GFX
#include "host/gfx/Screen.h"
#endif

namespace app {

namespace {
bool g_logging = false;
}

bool LoggingRequested() {
    // Just the value "1" counts: MECHLINE_LOG=true asks for nothing.
    const char* env = std::getenv("MECHLINE_LOG");
    return g_logging || (env && std::string(env) == "1");
}

Runner::Runner(Options options) : options_(std::move(options)) {}

Runner::~Runner() = default;

int Runner::Setup() {
    // Has to come before the bug reports are set up below, since they fix their crash folder's
    // path at that moment.
    if (!options_.dataDir.empty()) host::DataDirectory::SetOverride(options_.dataDir);
    const char* debugEnv = std::getenv("MECHLINE_DEBUG_LOG");
    host::Log::SetShowDebug(options_.debugLog || (debugEnv && std::string(debugEnv) == "1"));
    if (options_.log) {
        g_logging = true;
        ::setenv("MECHLINE_LOG", "1", 1);  // for layers that read the environment
    }
#ifdef MECHLINE_HAS_FRAMEWORK
    Vantoro::ManagerFramework::CoreManager::SetShowLogs(LoggingRequested());
#endif
    // Every start opens the stored settings, so a corrupt store is moved aside and replaced
    // before anything reads a record.
    host::SettingsStore::OpenShared();
    try {
        RegisterAllComponents();
    } catch (const host::DuplicateComponentName& e) {
        std::fprintf(stderr, "mechline: %s\n", e.what());
        return kExitLoad;
    }
    // A broken timeline stops the run before anything loads.
    if (!options_.input.empty()) {
        try {
            timeline_ = host::InputTimeline::Load(options_.input);
        } catch (const host::InputTimelineError& e) {
            std::fprintf(stderr, "mechline: input timeline %s\n", e.what());
            return kExitUsage;
        }
    }
    // A recorded run brings what it needs to play the same again; the command line still wins.
    const host::InputTimeline::RunSettings& recorded = timeline_.settings();
    if (recorded.frameTime && !options_.frameTimeGiven) {
        options_.frameTime = *recorded.frameTime;
        // Marking it as given makes a windowed replay step by the recorded time too, and lets
        // RunSettings() report it.
        options_.frameTimeGiven = true;
    }
    // Either limit on the command line replaces the recorded one: a 300-frame recording at 1/60 s
    // ends at 5 s, and would cut --seconds 10 short if its frame count were kept.
    if (recorded.frames && !options_.frames && !options_.seconds) options_.frames = recorded.frames;
    if ((recorded.width || recorded.height) && !options_.sizeGiven) {
        options_.width = recorded.width.value_or(options_.width);
        options_.height = recorded.height.value_or(options_.height);
    }
#ifdef MECHLINE_HAS_GFX
    host::Screen::SetSize(options_.width, options_.height);
#endif

    world_ = std::make_unique<host::World>();
    // The first that exists wins: --seed, the timeline's seed, then 1 for headless or the clock
    // for a window. seed_ keeps the choice so that reports and recordings can name it. Seeding
    // before the scene loads lets random numbers drawn while loading follow the seed too.
    seed_ = options_.seed.value_or(recorded.seed.value_or(
        options_.headless
            ? 1u
            : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    world_->random().Seed(seed_);
    input_ = std::make_unique<host::Input>(*world_);
    input_->SetWindowSize(options_.width, options_.height);
    assets_ = std::make_unique<host::AssetLibrary>(*world_);
    console_ = std::make_unique<host::Console>(*world_, input_.get(), assets_.get());
#ifdef MECHLINE_HAS_UI
    console_->SetClickHandler(
        [w = world_.get()](host::GameObject& o) { return host::UiSystem::Of(*w).ClickObject(o); });
#endif
    // Every run keeps the last minute of its input for bug reports; --record keeps it all.
    recorder_ = std::make_unique<host::InputRecorder>(*world_, *input_,
                                                      options_.record.empty() ? BugReports::kWindow : 0);
    // In place before the exec lines further down, so that those can be recorded.
    console_->SetObserver([this](std::string_view line) { recorder_->Command(line); });
    // The settings are copied here, so the seed, size and frame time must be final by now.
    bugReports_ = std::make_unique<BugReports>(*world_, *recorder_, assets_.get(), RunSettings());

    try {
        if (!options_.scene.empty()) {
            assets_->LoadScene(options_.scene);
        } else {
            std::filesystem::path main = assets_->root() / "scenes" / "main.json";
            std::error_code ec;
            if (std::filesystem::exists(main, ec)) {
                assets_->LoadScene(main);
            } else {
                // Makes RunHeadless() stop after one frame when there is no limit and no timeline
                // input.
                emptyWorld_ = true;
                std::fprintf(stderr, "mechline: no main scene at %s; running an empty world\n",
                             main.string().c_str());
            }
        }
    } catch (const host::SceneLoadError& e) {
        std::fprintf(stderr, "mechline: %s\n", e.what());
        return kExitLoad;
    }
#ifdef MECHLINE_HAS_GAME
    // Content that loads but cannot be played to its end is named, as broken levels are when
    // they are built; the run goes on (the menus still work, other levels may play).
    if (!emptyWorld_) {
        const std::string scene = options_.scene.empty() ? "scenes/main.json" : options_.scene;
        for (const Game::PlayabilityIssue& issue : Game::Playability::Check(*world_, scene))
            std::fprintf(stderr, "mechline: %s\n", issue.Text().c_str());
    }
#endif

    if (!timeline_.entries().empty())
        timeline_.Attach(*world_, *input_, [this](const std::string& cmd) { console_->ExecuteAll(cmd); });
    // The recording's own commands come first, so those of --exec can still change what they set.
    for (const std::string& line : recorded.exec) console_->Execute(line);
    if (!options_.exec.empty()) console_->ExecuteAll(options_.exec);

    if (options_.autoplay) {
#ifdef MECHLINE_HAS_BOT
        bot::Autoplayer::Settings settings;
        settings.reportFile = options_.report;
        settings.levels = static_cast<int>(options_.levels.value_or(0));
        const char* trace = std::getenv("MECHLINE_AUTOPLAY_TRACE");
        settings.trace = trace && std::string(trace) == "1";
        autoplayer_ = std::make_unique<bot::Autoplayer>(*world_, *input_, settings);
#else
        std::fprintf(stderr, "mechline: this build has no game to autoplay\n");
        return kExitUsage;
#endif
    }
    return -1;
}

bool Runner::Frame(float delta) {
    world_->Frame(delta);
    return !world_->quitRequested();
}

BugReports::Run Runner::RunSettings() const {
    BugReports::Run run;
    run.seed = seed_;
    // A window run stepped by the clock has no fixed step to name; it reports 0, and Timeline()
    // then leaves the key out.
    run.frameTime = options_.headless || options_.frameTimeGiven ? options_.frameTime : 0;
    run.width = options_.width;
    run.height = options_.height;
    return run;
}

// A failed file sets the code to 1 but does not stop the others, so one bad path does not cost the
// run its other results. Call it once per run: the recorder that --record reads is gone
// afterwards.
int Runner::Finish() {
    int code = kExitOk;
    if (!options_.dumpState.empty() &&
        !host::StateDump::WriteFile(*world_, options_.dumpState, assets_.get()))
        code = 1;
    if (!options_.record.empty()) {
        std::string error;
        // since = 0 asks for everything, and with --record the recorder was made with a window of
        // 0, which keeps all input. The frame count lets a replay end where this run did.
        const host::Json recording =
            BugReports::Timeline(*recorder_, RunSettings(), 0, world_->framesAsked());
        if (!BugReports::WriteText(options_.record, BugReports::TimelineText(recording), error)) {
            std::fprintf(stderr, "mechline: --record: %s\n", error.c_str());
            code = 1;
        }
    }
#ifdef MECHLINE_HAS_BOT
    if (autoplayer_) {
        std::string error;
        if (!autoplayer_->WriteReport(error)) {
            std::fprintf(stderr, "mechline: %s\n", error.c_str());
            code = 1;
        }
        autoplayer_.reset();
    }
#endif
    timeline_.Detach();
    world_->Quit();
    // The bug reports refer to the recorder and the console's observer calls it, so both let go
    // before it is destroyed.
    bugReports_.reset();
    console_->SetObserver(nullptr);
    recorder_.reset();
    return code;
}

int Runner::RunHeadless() {
    if (int code = Setup(); code >= 0) return code;
    const float dt = static_cast<float>(options_.frameTime);
    bool limited = options_.frames || options_.seconds || options_.levels;
    if (!limited && emptyWorld_ && timeline_.entries().empty()) {
        // Nothing could ever ask an empty world to quit: one frame shows the run works.
        std::fprintf(stderr, "mechline: nothing to run; stopping after one frame\n");
        Frame(dt);
        return Finish();
    }
    // The limits are tested before a frame runs: --frames 3 runs f = 0, 1 and 2, and --frames 0
    // runs none.
    for (int64_t f = 0;; ++f) {
        if (options_.frames && f >= *options_.frames) break;
        // The 1e-9 counts a sum that rounding left just short as reached: at 1.9999999995 s,
        // --seconds 2 stops instead of running one more frame.
        if (options_.seconds && world_->time().unscaledTime + 1e-9 >= *options_.seconds) break;
        // Matters before the first frame, when something in Setup() has already asked to quit;
        // after that Frame() itself reports it.
        if (world_->quitRequested()) break;
        if (!Frame(dt)) break;
    }
    return Finish();
}

#ifdef MECHLINE_HAS_WINDOW
int Runner::RunWindowed() {
    // Asked before Setup(), so that without a display no scene is loaded first.
    if (std::string why; !host::DisplayAvailable(why)) {
        std::fprintf(stderr,
                     "mechline: no display to open the window on (%s).\n"
                     "Run it headless: mechline --headless (see --help), or on a virtual display:\n"
                     "xvfb-run -a mechline\n",
                     why.c_str());
        return kExitUsage;
    }
    if (int code = Setup(); code >= 0) return code;
    host::WindowOptions w;
    w.width = options_.width;
    w.height = options_.height;
    w.screenshotPath = options_.screenshot;
    w.screenshotAt = options_.screenshotAt.value_or(0);
    w.sound = !options_.noSound;
    // A screenshot run without other limits ends once the picture is taken.
    w.quitAfterScreenshot = !options_.screenshot.empty() && !options_.frames && !options_.seconds;
    if (options_.frames) w.maxFrames = static_cast<long>(*options_.frames);
    if (options_.seconds) w.maxSeconds = *options_.seconds;
    // Scripted runs (screenshots of a scene at a simulated moment) step by a fixed time.
    if (options_.frameTimeGiven) w.fixedFrameTime = options_.frameTime;
#ifdef __EMSCRIPTEN__
    return RunInBrowser(w);  // app/BrowserLoop.cpp: the page calls the frames
#else
    int windowCode = host::RunWindowed(*world_, w);
    int code = Finish();
    // Finish() runs even when the window failed, so the dump and the recording are still
    // attempted; the window's code then outranks the one from Finish().
    return windowCode != 0 ? windowCode : code;
#endif
}
#endif

}  // namespace app
