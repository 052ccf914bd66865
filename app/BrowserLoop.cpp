// The page's main loop: the browser calls one frame per callback (no blocking loop), and the
// page's scripts (web/loader.js, the browser tests) reach the running game through the exported
// functions below.
#if defined(MECHLINE_HAS_WINDOW) && defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Runner.h"
#include "host/render/RunWindowed.h"
#include "host/scene/StateDump.h"

// web/loader.js shows the game once it runs, and a message if it stops.
EM_JS(void, TellPageStarted, (), {
    if (Module.mechlineStarted) Module.mechlineStarted();
});
EM_JS(void, TellPageEnded, (int code), {
    if (Module.mechlineEnded) Module.mechlineEnded(code);
});

namespace app {

namespace {

Runner* g_runner = nullptr;
std::unique_ptr<host::WindowLoop> g_loop;
std::string g_text;  // the last text handed to the page

// The time each frame's work takes (events, simulation, drawing calls), for the benchmarks.
struct FrameStats {
    long frames = 0;
    double sumMs = 0, maxMs = 0;
} g_stats;

void BrowserFrame(void*) {
    if (!g_loop) return;
    const double start = emscripten_get_now();
    const bool goOn = g_loop->Step();
    const double ms = emscripten_get_now() - start;
    ++g_stats.frames;
    g_stats.sumMs += ms;
    g_stats.maxMs = std::max(g_stats.maxMs, ms);
    if (goOn) return;
    emscripten_cancel_main_loop();
    g_loop.reset();
    int code = g_runner->Finish();
    TellPageEnded(code);
}

}  // namespace

int Runner::RunInBrowser(const host::WindowOptions& window) {
    g_runner = this;
    g_loop = std::make_unique<host::WindowLoop>(*world_, window);
    if (!g_loop->Open()) {
        g_loop.reset();
        TellPageEnded(1);
        return 1;
    }
    // 0: at the display's rate (requestAnimationFrame); simulated time advances as on the desktop.
    emscripten_set_main_loop_arg(BrowserFrame, nullptr, 0, false);
    TellPageStarted();
    return 0;
}

}  // namespace app

extern "C" {

// The game's state dump (JSON text, as --dump-state writes it), or "" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* mechline_state_dump() {
    if (!app::g_runner) return "";
    app::g_text = host::StateDump::Text(app::g_runner->world(), &app::g_runner->assets());
    return app::g_text.c_str();
}

// {"frames":N,"meanMs":M,"maxMs":X} of the frames since the last call that passed reset = 1.
EMSCRIPTEN_KEEPALIVE const char* mechline_frame_stats(int reset) {
    const app::FrameStats& s = app::g_stats;
    char buf[128];
    std::snprintf(buf, sizeof buf, "{\"frames\":%ld,\"meanMs\":%.3f,\"maxMs\":%.3f}", s.frames,
                  s.frames ? s.sumMs / double(s.frames) : 0.0, s.maxMs);
    app::g_text = buf;
    if (reset) app::g_stats = {};
    return app::g_text.c_str();
}

// Runs console commands (as --exec does); 1 when every line ran.
EMSCRIPTEN_KEEPALIVE int mechline_exec(const char* lines) {
    if (!app::g_runner || !lines) return 0;
    return app::g_runner->console().ExecuteAll(lines) ? 1 : 0;
}
}

#endif
