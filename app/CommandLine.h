// The program's command line: what `mechline [options]` was asked to do. Parse() checks every
// option and value and throws UsageError with a one-line reason; Usage() is the help text.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    double frameTime = 1.0 / 60.0;
    // --frame-time was given: a window run then steps by it too instead of by the clock.
    bool frameTimeGiven = false;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    std::string scene;  // empty: the default main scene
    std::optional<uint64_t> seed;
    std::string dataDir;
    bool log = false;
    bool debugLog = false;  // print the game's debug lines on stderr
    int width = 540;
    int height = 960;
    bool sizeGiven = false;  // --width or --height was given
    std::string input;       // scripted input timeline
    std::string exec;        // console commands after the scene has loaded
    std::string dumpState;
    std::string record;  // the run's input as a replayable timeline
    std::string screenshot;
    std::optional<double> screenshotAt;
    bool noSound = false;  // windowed: open no audio device
    bool autoplay = false;
    std::string report;             // the autoplay's play report (JSON)
    std::optional<int64_t> levels;  // autoplay: stop once this many levels have ended
};

class CommandLine {
public:
    static Options Parse(const std::vector<std::string>& args);
    static Options Parse(int argc, char** argv);
    static std::string Usage();
};

}  // namespace app
