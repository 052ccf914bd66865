// The windowed loop: opens the window (SDL2, OpenGL 3.3 core), and each frame feeds the
// window's events (and its focus) to the world's Input, runs World::Frame with the elapsed time, calls
// `onFrame`, draws the world, its UI and the F1 overlay, and swaps -- until the window is
// closed, the world asks to quit or a limit in the options is reached. F12 saves a screenshot.
// The audio device (host/render/AudioOutput) is open while the loop runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/render/WindowOptions.h"

namespace host {

class World;

using FrameCallback = std::function<void(World&)>;

// The loop one frame at a time, for a caller that owns the loop (the browser calls one frame per
// callback): Open once, then Step until it returns false.
class WindowLoop {
public:
    WindowLoop(World& world, const WindowOptions& options, FrameCallback onFrame = {});
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Opens the window, the renderer and the audio; false when no window could be opened (logged).
    bool Open();
    // One frame: events, World::Frame, drawing, screenshots. False once the loop should end.
    bool Step();
    // Sleeps until the next frame is due at Application::targetFrameRate (desktop loops).
    void WaitForNextFrame();

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Whether a window can be shown here: false (with the reason in `why`) on a desktop without a
// display to draw on, where SDL would fall back to its invisible offscreen driver. A video driver
// named in SDL_VIDEODRIVER is taken as asked for.
bool DisplayAvailable(std::string& why);

// 0 when the loop ran and ended normally; 1 when no window could be opened (logged).
int RunWindowed(World& world, const WindowOptions& options, const FrameCallback& onFrame = {});

}  // namespace host
