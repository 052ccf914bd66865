// Process-wide settings of the running program that the game may change: the frame-rate cap.
#pragma once

namespace host {

class Application {
public:
    // Frames per second the window aims for; -1 leaves it to the host (vsync).
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    static inline int targetFrameRate_ = -1;
};

}  // namespace host
