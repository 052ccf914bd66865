// Frame time of the world: scaled and unscaled delta, the fixed step, the frame count.
#pragma once

#include <cstdint>

namespace host {

struct Time {
    float deltaTime = 0;  // scaled; the fixed step while fixed ticks run
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;  // scaled seconds since start, at the start of this frame
    double unscaledTime = 0;
    double fixedTime = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;

    // Real (wall clock) seconds since the world was created.
    double realtimeSinceStartup() const;
    // The steady clock when the world was created, in nanoseconds (kept out of this header: it
    // is in every source, and <chrono> is heavy to compile).
    int64_t startNanos = SteadyNanos();

    static int64_t SteadyNanos();
};

}  // namespace host
