/*
 * Counts frames, key presses and pointer taps on each tick, and asks the world to quit once a set
 * time is reached.
 */
#include "host/scene/DemoCounter.h"

#include "host/core/World.h"
#include "host/input/Input.h"

namespace host {

void DemoCounter::OnBegin() {
    if (counting) mode = DemoMode::Counting;
}

void DemoCounter::OnTick() {
    World& w = World::Current();
    if (counting) ++frames;
    if (Input* in = Input::Current()) {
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
    Prune(watched);
    // The small tolerance lets a clock that rounding leaves just short of quitAfter count as
    // there; zero or less turns quitting off.
    if (quitAfter > 0 && w.time().time + 1e-6 >= quitAfter) {
        mode = DemoMode::Done;
        w.RequestQuit();
    }
}

}  // namespace host
