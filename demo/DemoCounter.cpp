/*
 * Each tick counts the frame before it reads input, so a key press is stored in history with a
 * count that includes its own frame.
 */
#include "demo/DemoCounter.h"

#include "host/core/World.h"
#include "host/input/Input.h"

namespace demo {

void DemoCounter::OnBegin() {
    if (counting) mode = DemoMode::Counting;
}

void DemoCounter::OnTick() {
    host::World& w = host::World::Current();
    if (counting) ++frames;
    if (host::Input* in = host::Input::Current()) {
        if (in->GetKeyDown(key)) {
            ++presses;
            history.push_back(frames);
        }
        if (in->GetPointerDown()) {
            ++taps;
            lastTap = in->pointerPosition();
        }
    }
    lastRoll = w.random().Range(0.0f, 1.0f);
    host::Prune(watched);
    // The 1e-6 lets a time that rounding left just below quitAfter count as reached.
    if (quitAfter > 0 && w.time().time + 1e-6 >= quitAfter) {
        mode = DemoMode::Done;
        w.RequestQuit();
    }
}

}  // namespace demo
