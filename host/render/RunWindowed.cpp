/*
 * Opens an SDL window (or the browser's canvas) with an OpenGL context and Dear ImGui, then runs a
 * World in it frame by frame. Open builds everything a frame needs into one State. Each Step takes
 * the drawable size, drains SDL's events through the EventFeeder into Input, advances the world,
 * draws 3D, UI and overlay in that order, and swaps. WaitForNextFrame paces the desktop loop
 * between steps. Open must have returned true before the first Step, and State's member order
 * decides the teardown.
 */
#include "host/render/RunWindowed.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

// The page offers the file as a download (web/pre.js).
EM_JS(void, OfferDownload, (const char* path), {
    if (Module.mechlineDownload) Module.mechlineDownload(UTF8ToString(path));
});
#endif

#include "host/camera/Camera.h"
#include "host/core/Application.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/gfx/Screen.h"
#include "host/input/Input.h"
#include "host/render/AudioOutput.h"
#include "host/render/DebugOverlay.h"
#include "host/render/Gl.h"
#include "host/render/GlRenderer.h"
#include "host/render/Screenshot.h"
#include "host/render/UiPainter.h"

namespace host {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Owns the window, the GL context and the ImGui setup, and takes them down in reverse. The ImGui
// OpenGL backend deletes GL objects, so it has to go while the context still exists. Each handle
// is tested first, so a session that OpenWindow left half built is torn down as well.
struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool imgui = false;
    ~SdlSession() {
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// An empty variable counts as unset: with DISPLAY="" this returns false.
bool Set(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

// SDL's drivers that draw nowhere anyone sees.
bool Invisible(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Fills the session step by step. On failure it just returns false and leaves what was already
// created in `s`, for the destructor of SdlSession to release.
bool OpenWindow(SdlSession& s, const WindowOptions& o) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("window: SDL could not start: ") + SDL_GetError());
        return false;
    }
    // A display that is named but cannot be reached: SDL falls back to drawing nowhere. Said,
    // not refused (the pictures and screenshots still come out).
    if (Invisible(SDL_GetCurrentVideoDriver()) && !Set("SDL_VIDEODRIVER"))
        Log::Warning(std::string("window: no display could be reached; SDL draws with its ") +
                     SDL_GetCurrentVideoDriver() + " driver and nothing shows (run with --headless)");
#ifdef __EMSCRIPTEN__
    // WebGL 2. The page sizes the canvas (SizeCanvasToPage), so SDL does not resize it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    const Uint32 flags = SDL_WINDOW_OPENGL;
#else
    // SDL reads the GL attributes when it creates the window and the context, so they are set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                o.height, flags);
    if (!s.window) {
        Log::Error(std::string("window: could not open: ") + SDL_GetError());
        return false;
    }
    s.gl = SDL_GL_CreateContext(s.window);
    if (!s.gl) {
        Log::Error(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.gl);
#ifndef __EMSCRIPTEN__
    glewExperimental = GL_TRUE;
    // GLEW needs the context made current above. The missing-GLX-display error is let through
    // because GLEW reports it where there is no X display, as on Wayland.
    if (GLenum err = glewInit(); err != GLEW_OK && err != GLEW_ERROR_NO_GLX_DISPLAY) {
        Log::Error(std::string("window: GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(err)));
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }  // GLEW leaves an invalid-enum behind in core profiles
#endif
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither reads nor writes its imgui.ini layout file.
    io.IniFilename = nullptr;
    if (std::filesystem::exists(kFontPath)) {
        io.Fonts->AddFontFromFileTTF(kFontPath, 40.0f);
    } else {
        Log::Warning(std::string("window: no font at ") + kFontPath +
                     " (install fonts-dejavu-core); using the built-in one");
        io.Fonts->AddFontDefault();
    }
    ImGui::GetStyle().ScaleAllSizes(1.0f);
    io.FontGlobalScale = 0.42f;  // the overlay reads at about 17 px from the 40 px atlas
    ImGui_ImplSDL2_InitForOpenGL(s.window, s.gl);
    ImGui_ImplOpenGL3_Init(kGlslVersion);
    // Set only after both backends are up, because the destructor shuts both of them down when it
    // sees this flag.
    s.imgui = true;
    return true;
}

// Turns SDL events into calls on Input. Positions go out in drawable pixels, the unit that Step
// also gives to Screen and Input, so UpdateScale has to run before the events of a frame are fed.
class EventFeeder {
public:
    EventFeeder(Input& input, SDL_Window* window) : input_(input), window_(window) {}

    // Pixel scale from window coordinates to drawable pixels.
    void UpdateScale() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // A 540-wide window with 1080 drawable pixels gives 2. A zero window size falls back to 1
        // instead of dividing by zero.
        sx_ = ww > 0 ? float(dw) / float(ww) : 1;
        sy_ = wh > 0 ? float(dh) / float(wh) : 1;
        width_ = dw;
        height_ = dh;
    }

    void Feed(const SDL_Event& e, bool uiWantsMouse, bool uiWantsKeys) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so holding a key queues a single press.
                if (uiWantsKeys || e.key.repeat) break;
                input_.QueueKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also reports touches as mouse events. The finger cases below handle those,
                // and taking both would count one tap twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN && uiWantsMouse) break;
                // A release is passed on only if its press was. A press that began in the game
                // therefore still ends when the button comes up over the overlay, and a press the
                // overlay took leaves no stray release.
                if (e.type == SDL_MOUSEBUTTONUP && !mouseDown_) break;
                mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                input_.QueuePointer(mouseDown_ ? PointerEvent::Down : PointerEvent::Up,
                                    float(e.button.x) * sx_, float(e.button.y) * sy_);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input_.QueuePointer(PointerEvent::Move, float(e.motion.x) * sx_, float(e.motion.y) * sy_);
                break;
            case SDL_FINGERDOWN:
                if (finger_ >= 0) break;  // only the first finger is the primary pointer
                finger_ = e.tfinger.fingerId;
                // Finger positions come as fractions of the window, so they are multiplied by the
                // drawable size and not by the scale: 0.5 of a 1080-pixel width is 540.
                input_.QueuePointer(PointerEvent::Down, e.tfinger.x * float(width_),
                                    e.tfinger.y * float(height_));
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId != finger_) break;
                input_.QueuePointer(PointerEvent::Move, e.tfinger.x * float(width_),
                                    e.tfinger.y * float(height_));
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId != finger_) break;
                // Frees the slot, so the next finger to touch down becomes the pointer. Fingers
                // that were already down stay ignored.
                finger_ = -1;
                input_.QueuePointer(PointerEvent::Up, e.tfinger.x * float(width_),
                                    e.tfinger.y * float(height_));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.QueueFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_.QueueFocus(true);
#ifdef __EMSCRIPTEN__
                // A page that is hidden (another tab, the phone's home screen) has lost the player.
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN) input_.QueueFocus(false);
#endif
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // In this event `which` is a device index, which is what SDL_GameControllerOpen
                // expects. Further controllers are not opened while one is held.
                if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                    break;
                // Full deflection, 32767, becomes 1. A reading of 4000 is about 0.12 and is zeroed
                // by the dead zone; 8000 is about 0.24 and passes unchanged, not rescaled from the
                // zone's edge.
                float v = float(e.caxis.value) / 32767.0f;
                if (std::fabs(v) < 0.15f) v = 0;  // stick dead zone
                (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stick_.x : stick_.y) = v;
                input_.QueueStick(stick_.x, -stick_.y);  // SDL's y points down; forward is up
                break;
            }
            default:
                break;
        }
    }
    // Has to run before SDL_Quit, which State's member order ensures.
    ~EventFeeder() {
        if (controller_) SDL_GameControllerClose(controller_);
    }
    int width() const {
        return width_;
    }
    int height() const {
        return height_;
    }
    float scaleX() const {
        return sx_;
    }
    float scaleY() const {
        return sy_;
    }

private:
    Input& input_;
    SDL_Window* window_;
    float sx_ = 1, sy_ = 1;
    int width_ = 0, height_ = 0;
    // Whether a left press has been passed to Input and not yet released.
    bool mouseDown_ = false;
    // The finger acting as the pointer, or -1 when there is none.
    SDL_FingerID finger_ = -1;
    SDL_GameController* controller_ = nullptr;
    // An SDL axis event carries one axis only. The other one's last value is kept here so that
    // both can be sent together.
    Vec2 stick_{};
};

#ifdef __EMSCRIPTEN__
// The canvas's pixels follow its size on the page times the device pixel ratio, capped so that a
// phone's dense screen keeps its frame rate.
constexpr double kMaxPixelRatio = 2.0;

// Runs on each frame in the browser. A page area of 390 x 844 at a device ratio of 3 is capped to
// 2 and gives 780 x 1688 pixels. If the element cannot be measured, the size stays as it was.
void SizeCanvasToPage(SDL_Window* window) {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    // Rounds to the nearest pixel and keeps at least 1, so a collapsed canvas never asks for a
    // zero size.
    const int w = std::max(1, int(cssWidth * ratio + 0.5)), h = std::max(1, int(cssHeight * ratio + 0.5));
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window, &cw, &ch);
    if (cw != w || ch != h) SDL_SetWindowSize(window, w, h);
}
#endif

}  // namespace

// Only Linux and FreeBSD are tested; elsewhere the answer is true. `why` is written only when the
// result is false.
bool DisplayAvailable(std::string& why) {
#if defined(__linux__) || defined(__FreeBSD__)
    if (Set("SDL_VIDEODRIVER") || Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return true;
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
#else
    (void)why;
    return true;
#endif
}

// Members are destroyed from the bottom up, so their order here matters: whatever uses SDL, the GL
// context or the Input is declared after it.
struct WindowLoop::State {
    State(World& w, const WindowOptions& o, FrameCallback f) : world(w), options(o), onFrame(std::move(f)) {}
    // Held by reference, so the world must outlive the loop. The options and the callback are the
    // loop's own copies.
    World& world;
    WindowOptions options;
    FrameCallback onFrame;
    SdlSession sdl;
    std::unique_ptr<GlRenderer> renderer;
    AudioOutput audio;  // closed before the SDL session ends
    // Filled only when the world has no Input yet; `input` points at whichever one is in use.
    std::unique_ptr<Input> ownInput;
    Input* input = nullptr;
    std::unique_ptr<EventFeeder> feeder;
    std::unique_ptr<DebugOverlay> overlay;
    ImFont* font = nullptr;
    // `last` is taken after the events and measures the simulation step; `frameStart` is taken
    // before them and serves the pacing and the frame time shown in the overlay.
    std::chrono::steady_clock::time_point last, frameStart;
    bool shotTaken = false, saveShot = false;
    // Counts the frames that reached World::Frame; a Step ended by closing the window does not
    // count.
    long frames = 0;
    float lastFrameSeconds = 0;
};

WindowLoop::WindowLoop(World& world, const WindowOptions& options, FrameCallback onFrame)
    : s_(std::make_unique<State>(world, options, std::move(onFrame))) {}

WindowLoop::~WindowLoop() = default;  // State's members end in reverse: SDL goes last

// The order is fixed by need: the renderer wants a current GL context, and the feeder wants both
// the window and the Input.
bool WindowLoop::Open() {
    State& s = *s_;
    if (!OpenWindow(s.sdl, s.options)) return false;
    s.renderer = std::make_unique<GlRenderer>();
    if (!s.renderer->Init()) return false;
    if (s.options.sound) s.audio.Open();
    s.input = Input::Of(s.world);
    if (!s.input) {
        s.ownInput = std::make_unique<Input>(s.world);
        s.input = s.ownInput.get();
    }
    s.feeder = std::make_unique<EventFeeder>(*s.input, s.sdl.window);
    s.overlay = std::make_unique<DebugOverlay>(s.world);
    s.overlay->visible = s.options.showOverlay;
    s.font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    // The clocks start after the slow setup, so the first frame's elapsed time does not include
    // it.
    s.last = s.frameStart = std::chrono::steady_clock::now();
    return true;
}

bool WindowLoop::Step() {
    using Clock = std::chrono::steady_clock;
    State& s = *s_;
    World& world = s.world;
    const WindowOptions& options = s.options;
#ifdef __EMSCRIPTEN__
    // The browser calls one frame at a time: the time since the last call is the last frame's.
    if (s.frames > 0)
        s.lastFrameSeconds = float(std::chrono::duration<double>(Clock::now() - s.frameStart).count());
    SizeCanvasToPage(s.sdl.window);
#endif
    s.frameStart = Clock::now();
    EventFeeder& feeder = *s.feeder;
    DebugOverlay& overlay = *s.overlay;
    feeder.UpdateScale();
    Screen::SetSize(feeder.width(), feeder.height());
    s.input->SetWindowSize(feeder.width(), feeder.height());

    bool running = true;
    SDL_Event e;
    ImGuiIO& io = ImGui::GetIO();
    // A quit request does not break off the loop: the queue is emptied first, and then Step
    // returns without simulating or drawing.
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.sym == SDLK_F1) overlay.visible = !overlay.visible;
            // Only notes the wish. The picture is taken further down, once this frame has been
            // drawn.
            if (e.key.keysym.sym == SDLK_F12) s.saveShot = true;
        }
        // ImGui's claims on mouse and keyboard count only while the overlay is showing; otherwise
        // the game gets the input.
        feeder.Feed(e, overlay.visible && io.WantCaptureMouse, overlay.visible && io.WantCaptureKeyboard);
    }
    if (!running) return false;

    auto now = Clock::now();
    double real = std::chrono::duration<double>(now - s.last).count();
    s.last = now;
    // A real gap is cut to a quarter second, so after a 3 s stall the world advances by 0.25 s and
    // not by 3. A fixed frame time is used as given, without the cap.
    double dt = options.fixedFrameTime > 0 ? options.fixedFrameTime : std::min(real, 0.25);
    world.Frame(static_cast<float>(dt));
    ++s.frames;
    if (s.onFrame) s.onFrame(world);

    ImGui_ImplOpenGL3_NewFrame();  // also makes the font texture the 3D texts use
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    s.renderer->SetFont(s.font, static_cast<unsigned>(reinterpret_cast<uintptr_t>(io.Fonts->TexID)));
    s.renderer->Render(world, Camera::main(), feeder.width(), feeder.height());
    UiPainter::Paint(world, s.font, feeder.scaleX(), feeder.scaleY(), feeder.height());
    overlay.Draw(s.lastFrameSeconds, s.renderer->stats());
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    // Taken once, on the first frame at or past the requested time. The small tolerance keeps a
    // time that rounding left a hair below the mark from slipping to the next frame.
    bool due = !options.screenshotPath.empty() && !s.shotTaken &&
               world.time().unscaledTime + 1e-9 >= options.screenshotAt;
    if (due || s.saveShot) {
#ifndef __EMSCRIPTEN__
        glReadBuffer(GL_BACK);
#endif
        if (due) {
            Screenshot::WritePng(options.screenshotPath, feeder.width(), feeder.height());
            s.shotTaken = true;
        }
        if (s.saveShot) {
            std::filesystem::path file = Screenshot::NextDefaultPath();
            bool written = Screenshot::WritePng(file, feeder.width(), feeder.height());
#ifdef __EMSCRIPTEN__
            // In the page the picture is offered as a download (web/loader.js).
            if (written) OfferDownload(file.string().c_str());
#else
            (void)written;
#endif
        }
        s.saveShot = false;
    }
    // The screenshots above read the back buffer, whose contents are undefined after a swap, so
    // this has to come last.
    SDL_GL_SwapWindow(s.sdl.window);

    if (world.quitRequested()) return false;
    if (options.quitAfterScreenshot && s.shotTaken) return false;
    // The limits are tested after the frame is shown, so maxFrames = 0 still runs one frame.
    // Negative values switch a limit off.
    if (options.maxFrames >= 0 && s.frames >= options.maxFrames) return false;
    if (options.maxSeconds >= 0 && world.time().unscaledTime + 1e-9 >= options.maxSeconds) return false;
    return true;
}

void WindowLoop::WaitForNextFrame() {
    using Clock = std::chrono::steady_clock;
    State& s = *s_;
    if (int fps = Application::targetFrameRate(); fps > 0) {
        // Counted from the start of the frame, so the work done is part of the interval: at 60 fps
        // a 10 ms frame sleeps about 6.7 ms. A frame that overran has a due time in the past and
        // does not sleep.
        auto next = s.frameStart +
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(next);
    }
    // Includes the sleep, so the overlay gets the full frame interval and not just the working
    // time.
    s.lastFrameSeconds = float(std::chrono::duration<double>(Clock::now() - s.frameStart).count());
}

int RunWindowed(World& world, const WindowOptions& options, const FrameCallback& onFrame) {
    WindowLoop loop(world, options, onFrame);
    if (!loop.Open()) return 1;
    while (loop.Step()) loop.WaitForNextFrame();
    return 0;
}

}  // namespace host
