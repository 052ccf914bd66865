// How the windowed loop runs: window size and title, vsync, an optional screenshot at a
// simulated time, and optional limits for scripted runs.
#pragma once

#include <string>

namespace host {

struct WindowOptions {
    int width = 540;  // portrait, like a phone
    int height = 960;
    std::string title = "Mechline";
    bool vsync = true;
    // Write the frame at this simulated (unscaled) time to `screenshotPath`, then go on.
    std::string screenshotPath;
    double screenshotAt = 0;
    bool quitAfterScreenshot = false;
    // > 0: every frame advances the simulation by this much instead of the real elapsed time.
    double fixedFrameTime = 0;
    long maxFrames = -1;       // stop after this many frames (-1: no limit)
    double maxSeconds = -1;    // stop at this simulated time (-1: no limit)
    bool showOverlay = false;  // the F1 overlay, open from the start
    bool sound = true;         // open an audio device for host::Audio (silent when there is none)
};

}  // namespace host
