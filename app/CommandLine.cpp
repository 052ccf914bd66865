/*
 * Turns the program's arguments into an Options value, or throws UsageError at the first thing
 * wrong. Parse() splits each "--opt=value" into two words, then walks the words once; the value()
 * and text() helpers take the word after an option, and Number() and Unsigned() convert and
 * range-check it. Rules that join several options come after the walk, so their order on the line
 * does not matter. No file is opened here: a path is tried later, when Runner uses it.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "host/core/CharConv.h"
#include "host/input/InputTimeline.h"

namespace app {

namespace {
// Limits that keep every run finite: a step float time can hold, a bounded length.
constexpr double kMinFrameTime = host::InputTimeline::kMinFrameTime;
constexpr double kMaxFrameTime = host::InputTimeline::kMaxFrameTime;
// At the default step of 1/60 s this is 60,000,000 frames, which stays below kMaxFrames.
constexpr double kMaxSeconds = 1e6;
constexpr uint64_t kMaxFrames = 100'000'000;

// %g keeps the limits short in messages: 0.25 prints as "0.25" and kMaxSeconds as "1e+06".
std::string Plain(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// Plain decimal notation only ("2", "0.5", "1e-3"): no spaces, no '+', no hexadecimal, "inf"
// or "nan".
double Number(const std::string& opt, const std::string& v, double min, double max) {
    double d = 0;
    const char* first = v.data();
    const char* last = v.data() + v.size();
    auto [end, ec] = host::FromChars(first, last, d);
    // The first character rules out "inf", "nan", a '+' and a space; "-inf" passes this test and
    // is refused by the ones below. "0x10" stops parsing after the 0, so end != last refuses it,
    // as it does "2s".
    const bool plain =
        !v.empty() && (std::isdigit(static_cast<unsigned char>(v[0])) || v[0] == '-' || v[0] == '.');
    if (!plain || ec != std::errc() || end != last || !std::isfinite(d) || d < min || d > max)
        throw UsageError(opt + " wants a number from " + Plain(min) + " to " + Plain(max) + ", got '" + v +
                         "'");
    return d;
}

// Tells two mistakes apart. "-1", "12.5" and "abc" are not whole numbers; a number too long for 64
// bits or outside min to max gets the message that names the range.
uint64_t Unsigned(const std::string& opt, const std::string& v, uint64_t min, uint64_t max) {
    uint64_t n = 0;
    const char* last = v.data() + v.size();
    auto [end, ec] = std::from_chars(v.data(), last, n, 10);
    if (v.empty() || ec == std::errc::invalid_argument || (ec == std::errc() && end != last))
        throw UsageError(opt + " wants a whole number, got '" + v + "'");
    if (ec != std::errc() || n < min || n > max)
        throw UsageError(opt + " wants a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", got '" + v + "'");
    return n;
}
}  // namespace

// The limits, defaults and exit codes are typed into this text by hand, so a change to kMaxFrames,
// kMaxSeconds, the frame time limits, the defaults in Options or Runner's exit codes has to be
// repeated here. RunProgram() prints it to stdout for --help and to stderr after a bad command
// line.
std::string CommandLine::Usage() {
    return "usage: mechline [options]\n"
           "  --headless            run without a window on simulated time\n"
           "  --frame-time S        simulated seconds per frame, 0.0001 to 0.25 (headless default 1/60;\n"
           "                        given in a window run, frames step by S, not by the clock)\n"
           "  --frames N            stop after N frames (at most 100000000)\n"
           "  --seconds S           stop after S simulated seconds (at most 1000000)\n"
           "                        (headless without either: run until the scene quits)\n"
           "  --scene FILE          the scene to load (default scenes/main.json of the assets\n"
           "                        folder; an empty world runs when that file does not exist yet)\n"
           "  --seed N              seed of the one random source (default 1 headless, the clock\n"
           "                        in a window)\n"
           "  --data-dir DIR        where settings, logs and screenshots are kept\n"
           "  --log                 write the framework log (also MECHLINE_LOG=1)\n"
           "  --debug-log           print the game's debug lines too (also MECHLINE_DEBUG_LOG=1);\n"
           "                        without it only information, warnings and errors reach stderr\n"
           "  --width W --height H  window size in pixels (default 540x960)\n"
           "  --input FILE          replay a scripted input timeline (JSON)\n"
           "  --exec \"CMD; CMD\"     console commands to run once the scene has loaded, before the\n"
           "                        first frame: a get there reads values from before the game\n"
           "                        starts and builds its level (timed \"command\" entries of an\n"
           "                        --input timeline act later)\n"
           "  --dump-state FILE     write the state of every object at exit\n"
           "  --record FILE         write the run's input (window, timeline, autoplay, console) as\n"
           "                        an input timeline with the seed, frame time and size it needs:\n"
           "                        --headless --input FILE replays it to the same end state\n"
           "  --screenshot FILE     save the window's picture (windowed runs only; without\n"
           "                        --frames or --seconds the run ends once it is taken) ...\n"
           "  --at S                ... at S seconds (default 0: the first frame)\n"
           "  --no-sound            windowed: open no audio device (headless runs never do)\n"
           "  --autoplay            the game plays itself through the joystick and the menus, as\n"
           "                        a player would (headless or in the window)\n"
           "  --report FILE         with --autoplay: write the play report (JSON), one entry per\n"
           "                        level played and the run's totals, after every level\n"
           "  --levels N            with --autoplay: stop once N levels have ended (won or lost)\n"
           "  --help, --version\n"
           "Assets (templates, levels, materials) always come from one assets folder, whichever\n"
           "folder the scene is in: $MECHLINE_ASSETS, else an assets folder near the program, else\n"
           "the source tree's (docs/data-files.md).\n"
           "Without --headless the game opens a window; a build without the window, or a machine\n"
           "without a display, says so and exits with code 2. Exit codes: 0 done, 1 the state dump or the "
           "play report could not be\n"
           "written, 2 bad command line or input timeline, 3 a data file that does not load.\n";
}

Options CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // argv[0] is the program's name, not an option.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

// A repeated option overwrites its earlier value. --help does not end the walk: a bad option after
// it still throws.
Options CommandLine::Parse(const std::vector<std::string>& in) {
    Options o;
    // "--opt=value" is the same as "--opt value".
    std::vector<std::string> args;
    for (const std::string& a : in) {
        // Splits at the first '=' alone, so "--exec=set a=b" becomes "--exec" and "set a=b". A
        // flag given a value, as in "--headless=1", leaves a stray "1" that the walk then refuses
        // as an unexpected argument.
        size_t eq = a.find('=');
        if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
            args.push_back(a.substr(0, eq));
            args.push_back(a.substr(eq + 1));
        } else {
            args.push_back(a);
        }
    }
    bool atGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it as an option; whatever word
        // follows is taken, even one that begins with a dash. `a` still names the option, since
        // args does not change during the walk.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        // Runner reads an empty string as "not given", so without this check --scene "" would
        // quietly load the default scene.
        auto text = [&]() -> std::string {
            const std::string& v = value();
            if (v.empty()) throw UsageError(a + " needs a non-empty value");
            return v;
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frame-time") {
            o.frameTime = Number(a, value(), kMinFrameTime, kMaxFrameTime);
            o.frameTimeGiven = true;
        } else if (a == "--frames") {
            // 0 is allowed: a headless run then sets up and finishes without a frame. kMaxFrames
            // keeps the cast to a signed type in range.
            o.frames = static_cast<int64_t>(Unsigned(a, value(), 0, kMaxFrames));
        } else if (a == "--seconds") {
            o.seconds = Number(a, value(), 0, kMaxSeconds);
        } else if (a == "--scene") {
            o.scene = text();
        } else if (a == "--seed") {
            o.seed = Unsigned(a, value(), 0, UINT64_MAX);
        } else if (a == "--data-dir") {
            o.dataDir = text();
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--debug-log") {
            o.debugLog = true;
        } else if (a == "--width") {
            o.width = static_cast<int>(Unsigned(a, value(), 1, 16384));
            // Either option alone marks the size as given: the other side keeps its default, and
            // Runner then ignores both sizes of a recorded timeline.
            o.sizeGiven = true;
        } else if (a == "--height") {
            o.height = static_cast<int>(Unsigned(a, value(), 1, 16384));
            o.sizeGiven = true;
        } else if (a == "--input") {
            o.input = text();
        } else if (a == "--exec") {
            // Uses value(), not text(), because an empty command list simply runs nothing.
            o.exec = value();
        } else if (a == "--dump-state") {
            o.dumpState = text();
        } else if (a == "--record") {
            o.record = text();
        } else if (a == "--screenshot") {
            o.screenshot = text();
        } else if (a == "--at") {
            o.screenshotAt = Number(a, value(), 0, kMaxSeconds);
            atGiven = true;
        } else if (a == "--no-sound") {
            o.noSound = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--report") {
            o.report = text();
        } else if (a == "--levels") {
            // Starts at 1 because Runner hands the autoplayer 0 when the option is missing.
            o.levels = static_cast<int64_t>(Unsigned(a, value(), 1, 1'000'000));
        } else if (a.rfind("-", 0) == 0) {
            throw UsageError("unknown option " + a);
        } else {
            throw UsageError("unexpected argument '" + a + "'");
        }
    }
    if (atGiven && o.screenshot.empty()) throw UsageError("--at goes with --screenshot FILE");
    // Equal times pass: --at 5 --seconds 5 is accepted, --at 6 --seconds 5 is not. A limit from
    // --frames is not compared here.
    if (o.screenshotAt && o.seconds && *o.screenshotAt > *o.seconds)
        throw UsageError("--at " + Plain(*o.screenshotAt) + " is after the run ends (--seconds " +
                         Plain(*o.seconds) + ")");
    if (!o.report.empty() && !o.autoplay) throw UsageError("--report goes with --autoplay");
    if (o.levels && !o.autoplay) throw UsageError("--levels goes with --autoplay");
    if (!o.screenshot.empty() && o.headless)
        throw UsageError("--screenshot needs a window; leave out --headless");
    return o;
}

}  // namespace app
