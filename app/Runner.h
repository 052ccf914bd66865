// Runs the game as the command line asks: sets up the world (data directory, seed, input,
// assets, the scene, the input timeline, --exec commands), drives frames, writes the state
// dump at exit. Headless runs call Run(); a window loop calls Setup(), Frame() and Finish().
#pragma once

#include <memory>
#include <string>

#include "app/BugReports.h"
#include "app/CommandLine.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/input/InputTimeline.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/Console.h"

namespace host {
struct WindowOptions;
}

namespace bot {
class Autoplayer;
}
namespace host {
class InputRecorder;
}

namespace app {

// The process-wide request for the framework log (--log or MECHLINE_LOG=1).
bool LoggingRequested();

class Runner {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitUsage = 2;
    static constexpr int kExitLoad = 3;

    explicit Runner(Options options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Everything before the first frame. Returns an exit code when the run cannot start
    // (the message is already printed), or -1 to go on.
    int Setup();
    // One frame of `delta` seconds; false once the run should end.
    bool Frame(float delta);
    // Writes the dump (when asked) and quits the world; returns the exit code.
    int Finish();
    // Setup, frames on simulated time until a limit or a quit, Finish.
    int RunHeadless();
#ifdef MECHLINE_HAS_WINDOW
    // Setup, the window's loop (host/render) on real time, Finish.
    int RunWindowed();
#endif
#if defined(MECHLINE_HAS_WINDOW) && defined(__EMSCRIPTEN__)
    // Opens the window and hands its frames to the browser, one per callback; returns at once
    // (Finish runs when the loop ends). The runner must outlive the call.
    int RunInBrowser(const host::WindowOptions& window);
#endif

    host::World& world() {
        return *world_;
    }
    host::Input& input() {
        return *input_;
    }
    host::AssetLibrary& assets() {
        return *assets_;
    }
    host::Console& console() {
        return *console_;
    }
    const Options& options() const {
        return options_;
    }

private:
    BugReports::Run RunSettings() const;

    Options options_;
    uint64_t seed_ = 0;
    std::unique_ptr<host::World> world_;
    std::unique_ptr<host::Input> input_;
    std::unique_ptr<host::AssetLibrary> assets_;
    std::unique_ptr<host::Console> console_;
    host::InputTimeline timeline_;
    std::unique_ptr<host::InputRecorder> recorder_;
    std::unique_ptr<BugReports> bugReports_;
    std::unique_ptr<bot::Autoplayer> autoplayer_;  // --autoplay
    bool emptyWorld_ = false;
};

}  // namespace app
