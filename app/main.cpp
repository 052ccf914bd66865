// mechline: the game's program. Parses the command line and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/core/World.h"

namespace {
void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: mechline [--headless] [--frames N] [--seconds S] [--frame-time S] [--data-dir DIR] [--log]\n"
                 "                [--help] [--version]\n");
}
}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    long frames = -1;
    double seconds = -1, frameTime = 1.0 / 60.0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "mechline: %s needs a value\n", a.c_str());
                Usage(stderr);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help") {
            Usage(stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("mechline %s\n", MECHLINE_VERSION);
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--frames") {
            frames = std::atol(next());
        } else if (a == "--seconds") {
            seconds = std::atof(next());
        } else if (a == "--frame-time") {
            frameTime = std::atof(next());
        } else if (a == "--data-dir" || a == "--log") {
            if (a == "--data-dir") next();
        } else {
            std::fprintf(stderr, "mechline: unknown option %s\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (!headless) {
        std::printf("mechline %s\n", MECHLINE_VERSION);
        Usage(stdout);
        return 0;
    }
    host::World world;
    for (long f = 0; (frames < 0 || f < frames) && (seconds < 0 || world.time().time + 1e-9 < seconds); ++f) {
        world.Frame(static_cast<float>(frameTime));
        if (world.quitRequested()) break;
        if (frames < 0 && seconds < 0) break;
    }
    world.Quit();
    return 0;
}
