#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

namespace {
std::string Plain(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

double Number(const std::string& opt, const std::string& v, double min, double max) {
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(v.c_str(), &end);
    if (v.empty() || end != v.c_str() + v.size() || errno == ERANGE || !std::isfinite(d) || d < min ||
        d > max)
        throw UsageError(opt + " wants a number from " + Plain(min) + " to " + Plain(max) + ", got '" + v +
                         "'");
    return d;
}

uint64_t Unsigned(const std::string& opt, const std::string& v, uint64_t max) {
    char* end = nullptr;
    errno = 0;
    if (v.empty() || v[0] == '-' || v[0] == '+')
        throw UsageError(opt + " wants a whole number, got '" + v + "'");
    unsigned long long n = std::strtoull(v.c_str(), &end, 10);
    if (end != v.c_str() + v.size() || errno == ERANGE || n > max)
        throw UsageError(opt + " wants a whole number up to " + std::to_string(max) + ", got '" + v + "'");
    return n;
}
}  // namespace

std::string CommandLine::Usage() {
    return "usage: mechline [options]\n"
           "  --headless            run without a window on simulated time\n"
           "  --frame-time S        simulated seconds per headless frame (default 1/60)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S simulated seconds\n"
           "                        (headless without either: run until the scene quits)\n"
           "  --scene FILE          the scene to load (default assets/scenes/main.json; an empty\n"
           "                        world runs when that file does not exist yet)\n"
           "  --seed N              seed of the one random source (default 1 headless, the clock\n"
           "                        in a window)\n"
           "  --data-dir DIR        where settings, logs and screenshots are kept\n"
           "  --log                 write the framework log (also MECHLINE_LOG=1)\n"
           "  --width W --height H  window size in pixels (default 540x960)\n"
           "  --input FILE          replay a scripted input timeline (JSON)\n"
           "  --exec \"CMD; CMD\"     console commands to run once the scene has loaded\n"
           "  --dump-state FILE     write the state of every object at exit\n"
           "  --screenshot FILE     save the window's picture (windowed runs only; without\n"
           "                        --frames or --seconds the run ends once it is taken) ...\n"
           "  --at S                ... at S seconds (default 0: the first frame)\n"
           "  --help, --version\n"
           "Without --headless the game opens a window; a build without the window says so and\n"
           "exits with code 2. Exit codes: 0 done, 1 the state dump could not be written, 2 bad\n"
           "command line or input timeline, 3 a data file that does not load.\n";
}

Options CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

Options CommandLine::Parse(const std::vector<std::string>& in) {
    Options o;
    // "--opt=value" is the same as "--opt value".
    std::vector<std::string> args;
    for (const std::string& a : in) {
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
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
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
            o.frameTime = Number(a, value(), 0, 1);
            if (o.frameTime <= 0) throw UsageError("--frame-time must be above 0");
        } else if (a == "--frames") {
            o.frames = static_cast<int64_t>(Unsigned(a, value(), 1ull << 40));
        } else if (a == "--seconds") {
            o.seconds = Number(a, value(), 0, 1e7);
        } else if (a == "--scene") {
            o.scene = text();
        } else if (a == "--seed") {
            o.seed = Unsigned(a, value(), UINT64_MAX);
        } else if (a == "--data-dir") {
            o.dataDir = text();
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--width") {
            o.width = static_cast<int>(Unsigned(a, value(), 16384));
            if (o.width < 1) throw UsageError("--width must be at least 1");
        } else if (a == "--height") {
            o.height = static_cast<int>(Unsigned(a, value(), 16384));
            if (o.height < 1) throw UsageError("--height must be at least 1");
        } else if (a == "--input") {
            o.input = text();
        } else if (a == "--exec") {
            o.exec = value();
        } else if (a == "--dump-state") {
            o.dumpState = text();
        } else if (a == "--screenshot") {
            o.screenshot = text();
        } else if (a == "--at") {
            o.screenshotAt = Number(a, value(), 0, 1e7);
            atGiven = true;
        } else if (a.rfind("-", 0) == 0) {
            throw UsageError("unknown option " + a);
        } else {
            throw UsageError("unexpected argument '" + a + "'");
        }
    }
    if (atGiven && o.screenshot.empty()) throw UsageError("--at goes with --screenshot FILE");
    if (!o.screenshot.empty() && o.headless)
        throw UsageError("--screenshot needs a window; leave out --headless");
    return o;
}

}  // namespace app
