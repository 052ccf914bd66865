// Renders the demo scene in a real window and checks the screenshot. Needs a display: uses
// $DISPLAY when set, else starts Xvfb; skips when neither is possible.
#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo/DemoComponents.h"
#include "demo/WindowDemo.h"
#include "host/audio/Audio.h"
#include "host/camera/Camera.h"
#include "host/camera/CameraComponents.h"
#include "host/core/World.h"
#include "host/gfx/GfxComponents.h"
#include "host/gfx/Light.h"
#include "host/gfx/MeshFilter.h"
#include "host/gfx/MeshRenderer.h"
#include "host/render/RunWindowed.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/SceneComponents.h"
#include "host/ui/Button.h"
#include "host/ui/UiComponents.h"
#include "host/ui/UiSystem.h"

namespace host {
namespace {

// Starts Xvfb on a free display for the whole test program.
class DisplayEnvironment : public ::testing::Environment {
public:
    // A DISPLAY that is already set is used as it is; pid_ then stays -1 and TearDown has nothing
    // to stop.
    void SetUp() override {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            available = true;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // The child inherits the pipe's write end, and Xvfb is told its number so that it can
            // report the display it picked.
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            // Reached only when execlp fails. _exit leaves without running the exit handlers
            // copied from the test program.
            _exit(127);
        }
        // The parent must drop its own write end: if Xvfb exits early, read then returns 0 instead
        // of waiting forever.
        close(fds[1]);
        if (pid_ < 0) return;
        char buf[32] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);  // Xvfb writes the display number when ready
        close(fds[0]);
        if (n <= 0) {
            why = "Xvfb could not be started (is the xvfb package installed?)";
            return;
        }
        // Xvfb sends the bare number and a newline, so "99\n" becomes ":99".
        std::string display(1, ':');
        display.append(buf, size_t(n));
        while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
        // Set in this process, where SDL looks when it opens the window.
        setenv("DISPLAY", display.c_str(), 1);
        available = true;
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waits for the server to end so that it does not stay behind as a zombie.
            waitpid(pid_, nullptr, 0);
        }
    }
    static inline bool available = false;
    static inline std::string why = "no display: DISPLAY is unset and Xvfb is not available";

private:
    pid_t pid_ = -1;
};

// Registers during static initialisation, before the tests run. GoogleTest takes ownership and
// deletes the object.
const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

// Tightly packed RGB, with row 0 at the top. `at` does no bounds check, so the tests assert an
// image dimension before using it.
struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
};

// Forces three channels whatever the file holds. A file that cannot be read gives a 0 x 0 image,
// which fails the size checks.
Png Load(const std::filesystem::path& p) {
    Png png;
    int n = 0;
    unsigned char* data = stbi_load(p.string().c_str(), &png.w, &png.h, &n, 3);
    if (data) {
        png.rgb.assign(data, data + size_t(png.w) * size_t(png.h) * 3);
        stbi_image_free(data);
    }
    return png;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Returns from SetUp and keeps the test body from running.
        if (!DisplayEnvironment::available) GTEST_SKIP() << DisplayEnvironment::why;
        RegisterGfxComponents();
        RegisterCameraComponents();
        RegisterUiComponents();
        RegisterSceneComponents();
        // The process id keeps test programs running at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("mechline-window-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // TearDown also runs after a skip, when `dir` is still empty. The error code keeps a
        // failed removal from throwing.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(WindowTest, DemoSceneScreenshotHasTheClearColourAndContent) {
    World world;
    AssetLibrary assets(world, demo::AssetsDir());
    demo::BuildWindowDemo(world, assets);
    WindowOptions o;
    o.screenshotPath = (dir / "demo.png").string();
    o.screenshotAt = 0.5;
    o.quitAfterScreenshot = true;
    // A fixed step makes the run independent of the machine's speed: 0.5 s is reached after about
    // 15 frames.
    o.fixedFrameTime = 1.0 / 30;
    o.vsync = false;
    // A backstop, so the loop ends even if the screenshot never falls due.
    o.maxFrames = 200;
    ASSERT_EQ(RunWindowed(world, o), 0);
    ASSERT_TRUE(std::filesystem::exists(o.screenshotPath));
    Png png = Load(o.screenshotPath);
    ASSERT_EQ(png.w, 540);
    ASSERT_EQ(png.h, 960);
    // The top-left corner shows the camera's clear colour.
    const unsigned char* corner = png.at(2, 2);
    // The clear colour is given from 0 to 1: 0.85 becomes 216.75, and the margin of 2 covers
    // rounding to bytes.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(corner[c], demo::kWindowDemoClear[c] * 255, 2) << "channel " << c;
    // The middle holds the lit scene: not one flat colour.
    int distinct = 0;
    // Compares 50 x 50 samples around the centre with the centre pixel. One counts as different
    // when its three channel differences add up to more than 24, and over 100 of the 2500 must be.
    const unsigned char* first = png.at(270, 480);
    for (int y = 380; y < 580; y += 4)
        for (int x = 170; x < 370; x += 4) {
            const unsigned char* p = png.at(x, y);
            if (std::abs(p[0] - first[0]) + std::abs(p[1] - first[1]) + std::abs(p[2] - first[2]) > 24)
                ++distinct;
        }
    EXPECT_GT(distinct, 100);
}

TEST_F(WindowTest, ButtonClickBlendsToTheOtherCameraAndSkyboxDraws) {
    World world;
    AssetLibrary assets(world, demo::AssetsDir());
    demo::BuildWindowDemo(world, assets, {.skybox = true});
    WindowOptions o;
    o.fixedFrameTime = 1.0 / 30;
    o.vsync = false;
    o.screenshotPath = (dir / "sky.png").string();
    o.screenshotAt = 2.0;
    o.quitAfterScreenshot = true;
    o.maxFrames = 400;
    // Makes the click happen once. The ASSERT in the callback leaves only the callback, not the
    // test, so the flag is checked again after the loop.
    bool clicked = false;
    ASSERT_EQ(RunWindowed(world, o,
                          [&](World& w) {
                              // Clicking soon after 0.3 s leaves about 1.7 s before the screenshot
                              // for the blend to finish.
                              if (!clicked && w.time().unscaledTime > 0.3) {
                                  GameObject* b = w.Find("Canvas/SwitchButton");
                                  ASSERT_NE(b, nullptr);
                                  EXPECT_EQ(UiSystem::Of(w).ClickObject(*b), "");
                                  clicked = true;
                              }
                          }),
              0);
    EXPECT_TRUE(clicked);
    ASSERT_NE(world.Find("CloseCam"), nullptr);
    GameObject* cam = world.Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    // The main camera must have arrived at the virtual camera's position, not merely be on its
    // way.
    EXPECT_TRUE(
        ApproxEqual(cam->transform().position(), world.Find("CloseCam")->transform().position(), 1e-3f));
    Png png = Load(o.screenshotPath);
    ASSERT_EQ(png.w, 540);
    // The gradient sky: lighter towards the horizon than overhead.
    const unsigned char* top = png.at(2, 2);
    EXPECT_GT(top[2], top[0]);  // blue sky
}

TEST_F(WindowTest, SmallDistantSpheresAreRoundSizedAndDepthSorted) {
    // Spheres 0.4 m across 24-25 m away, about 8 px in radius: the renderer's smallest detail.
    World world;
    GameObject& camObject = world.CreateObject("Camera");
    Camera* cam = camObject.AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    // Black leaves every background pixel below the threshold in `dominant`, so only the balls are
    // counted.
    cam->backgroundColor = Color::black();
    cam->fieldOfView = 50;
    world.CreateObject("Sun").AddComponent<Light>();  // shines along +Z, onto their fronts
    auto sphere = [&](Vec3 at, Color color) {
        GameObject& o = world.CreateObject("Ball");
        o.transform().SetPosition(at);
        o.transform().SetLocalScale({0.4f, 0.4f, 0.4f});
        o.AddComponent<MeshFilter>()->mesh = "sphere";
        o.AddComponent<MeshRenderer>()->material().color = color;
    };
    // The near green one first, so that only the depth test can keep it in front of the red.
    sphere({-0.1f, 0, 24}, {0, 1, 0, 1});
    sphere({0, 0, 25}, {1, 0, 0, 1});
    sphere({1.5f, 0, 25}, {0, 0, 1, 1});
    WindowOptions o;
    o.screenshotPath = (dir / "spheres.png").string();
    // screenshotAt stays 0, so the very first frame is saved.
    o.quitAfterScreenshot = true;
    o.vsync = false;
    o.maxFrames = 10;
    ASSERT_EQ(RunWindowed(world, o), 0);
    Png png = Load(o.screenshotPath);
    ASSERT_EQ(png.h, 960);
    // Half the image height over the tangent of half the 50 degree field of view: 480 / 0.466 is
    // about 1029 pixels per unit at distance 1.
    const float pixelsPerUnit = 480 / std::tan(25 * kDeg2Rad);
    // Projects for a camera at the origin looking along +Z, with x = 270 as the image centre.
    auto screenX = [&](float x, float z) { return 270 + x * pixelsPerUnit / z; };
    // Gives the index of the strongest channel, 0 red, 1 green or 2 blue, or -1 for a dark pixel:
    // (0, 200, 10) gives 1. Its y counts from the bottom, while PNG rows count from the top.
    auto dominant = [&](int x, int y) {
        const unsigned char* p = png.at(x, 959 - y);  // rows from the top
        int best = p[0] > p[1] ? (p[0] > p[2] ? 0 : 2) : (p[1] > p[2] ? 1 : 2);
        return p[best] > 30 ? best : -1;
    };
    // Where the two overlap the nearer (green) shows; past it the red.
    EXPECT_EQ(dominant(int(screenX(0, 25)), 480), 1);
    // The green disc is centred near 265.7 with radius 8.6 and ends at about 274; the red one
    // reaches about 278. So x = 270 is green and x = 276 red.
    EXPECT_EQ(dominant(int(screenX(0, 25) + 6), 480), 0);
    // The lone blue one: a disc of the projected size at the projected place.
    const float radius = 0.2f * pixelsPerUnit / 25, cx = screenX(1.5f, 25);
    int count = 0;
    double sumX = 0, sumY = 0;
    // An 80 x 80 window around the blue ball, wide enough for all of it and clear of the other
    // two.
    for (int y = 440; y < 520; ++y)
        for (int x = int(cx) - 40; x < int(cx) + 40; ++x)
            if (dominant(x, y) == 2) {
                ++count;
                // Pixel centres lie at half coordinates; without the 0.5 the mean would be shifted
                // by half a pixel.
                sumX += x + 0.5;
                sumY += y + 0.5;
            }
    const float area = kPi * radius * radius;
    // The expected area is about 213 pixels. The 15% margin leaves room for the jagged edge of so
    // small a disc.
    EXPECT_NEAR(count, area, area * 0.15f);
    // Guards the divisions below.
    ASSERT_GT(count, 0);
    EXPECT_NEAR(sumX / count, cx, 1.0);
    EXPECT_NEAR(sumY / count, 480, 1.0);
}

// The sun's shadow map: a block over the floor darkens the floor under it, with the light
// straight down; with the light's shadows off the floor there is as bright as beside it.
TEST_F(WindowTest, ABlockShadowsTheFloorUnderItWhenTheSunCastsShadows) {
    for (bool shadows : {true, false}) {
        World world;
        GameObject& camObject = world.CreateObject("Camera");
        camObject.transform().SetPosition({0, 10, -10});
        camObject.transform().SetRotation(Quat::Euler(45, 0, 0));
        Camera* cam = camObject.AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        cam->fieldOfView = 50;
        GameObject& sun = world.CreateObject("Sun");
        sun.transform().SetRotation(Quat::Euler(90, 0, 0));  // straight down
        sun.AddComponent<Light>()->shadows = shadows;
        auto block = [&](Vec3 at, Vec3 size) {
            GameObject& o = world.CreateObject("Block");
            o.transform().SetPosition(at);
            o.transform().SetLocalScale(size);
            o.AddComponent<MeshFilter>()->mesh = "box";
            o.AddComponent<MeshRenderer>()->material().color = {0.8f, 0.8f, 0.8f, 1};
        };
        block({0, -0.1f, 0}, {20, 0.2f, 20});  // the floor, its top at y = 0
        block({0, 3, 0}, {1.5f, 1, 1.5f});     // over the floor's centre
        WindowOptions o;
        o.screenshotPath = (dir / "shadow.png").string();
        o.quitAfterScreenshot = true;
        o.vsync = false;
        o.maxFrames = 10;
        ASSERT_EQ(RunWindowed(world, o), 0);
        Png png = Load(o.screenshotPath);
        ASSERT_EQ(png.h, 960);
        // The floor's centre is the middle of the picture; 2 m east of it, 146 px to the right.
        const unsigned char* under = png.at(270, 480);
        const unsigned char* beside = png.at(416, 480);
        const int u = under[0] + under[1] + under[2], b = beside[0] + beside[1] + beside[2];
        ASSERT_GT(b, 150) << "the floor beside the block is lit";
        if (shadows)
            EXPECT_LT(u, b * 3 / 4) << "under " << u << ", beside " << b;
        else
            EXPECT_NEAR(u, b, b / 20) << "under " << u << ", beside " << b;
    }
}

// The map a frame samples is drawn at the end of the frame before; when the view jumps (a cut,
// a teleport) the map is drawn again first, so the frame of the jump has its shadows too.
TEST_F(WindowTest, AfterTheViewJumpsTheShadowsAreThereOnTheFirstFrame) {
    World world;
    GameObject& camObject = world.CreateObject("Camera");
    camObject.transform().SetPosition({0, 10, -10});
    camObject.transform().SetRotation(Quat::Euler(45, 0, 0));
    Camera* cam = camObject.AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    cam->fieldOfView = 50;
    GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetRotation(Quat::Euler(90, 0, 0));
    sun.AddComponent<Light>()->shadows = true;
    auto block = [&](Vec3 at, Vec3 size) {
        GameObject& o = world.CreateObject("Block");
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(size);
        o.AddComponent<MeshFilter>()->mesh = "box";
        o.AddComponent<MeshRenderer>()->material().color = {0.8f, 0.8f, 0.8f, 1};
    };
    // Two floors, each with a block over its centre, 300 m apart.
    for (float x : {0.0f, 300.0f}) {
        block({x, -0.1f, 0}, {20, 0.2f, 20});
        block({x, 3, 0}, {1.5f, 1, 1.5f});
    }
    WindowOptions o;
    o.screenshotPath = (dir / "jump.png").string();
    o.screenshotAt = 0.5;
    o.fixedFrameTime = 0.1;
    o.quitAfterScreenshot = true;
    o.vsync = false;
    o.maxFrames = 20;
    // Over the first floor until the frame of the picture, which looks at the second one.
    ASSERT_EQ(RunWindowed(world, o,
                          [&](World& w) {
                              if (w.time().unscaledTime + 1e-9 >= o.screenshotAt)
                                  camObject.transform().SetPosition({300, 10, -10});
                          }),
              0);
    Png png = Load(o.screenshotPath);
    ASSERT_EQ(png.h, 960);
    const unsigned char* under = png.at(270, 480);
    const unsigned char* beside = png.at(416, 480);
    const int u = under[0] + under[1] + under[2], b = beside[0] + beside[1] + beside[2];
    ASSERT_GT(b, 150) << "the floor beside the block is lit";
    EXPECT_LT(u, b * 3 / 4) << "under " << u << ", beside " << b;
}

TEST_F(WindowTest, SoundsPlayedInTheWindowReachTheAudioDeviceAndStopWithIt) {
    // SDL's disk driver stands in for a sound card: it writes what the device plays to a file.
    const std::filesystem::path raw = dir / "sound.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // A fifth of a second at a constant 0.5, a level that is easy to find again in the recorded
    // file.
    Audio::bank().Add("beep", SoundClip{std::vector<float>(SoundClip::kSampleRate / 5, 0.5f), 1, 1});
    for (bool sound : {false, true}) {
        SCOPED_TRACE(sound ? "with sound" : "with --no-sound");
        World world;
        WindowOptions o;
        o.vsync = false;
        o.sound = sound;
        // Effectively no limit; the callback ends the run.
        o.maxFrames = 100000;
        bool openDuring = false, played = false;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(RunWindowed(world, o,
                              [&](World& w) {
                                  openDuring = Audio::outputOpen();
                                  // Tried again each frame until it succeeds, which without an
                                  // output it is expected never to do.
                                  if (!played) played = Audio::Play("beep");
                                  // Close once the device has mixed the whole beep (or without sound after a
                                  // moment); a loaded machine may take its time, so only a long wait gives
                                  // up.
                                  const auto waited = std::chrono::steady_clock::now() - start;
                                  // No voices left means the mixer has finished the beep. `played`
                                  // must be tested too, as the count is also 0 before it starts.
                                  const bool mixed = played && Audio::mixer().voiceCount() == 0;
                                  if ((waited > std::chrono::milliseconds(300) && (mixed || !sound)) ||
                                      waited > std::chrono::seconds(20))
                                      w.RequestQuit();
                              }),
                  0);
        // openDuring keeps the value from the last frame, so this tells whether the device was
        // open while the loop ran.
        EXPECT_EQ(openDuring, sound);
        EXPECT_EQ(played, sound);
        // The device must be closed by the time RunWindowed returns, with no voice left to leak
        // into the next run.
        EXPECT_FALSE(Audio::outputOpen());
        EXPECT_EQ(Audio::mixer().voiceCount(), 0);
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    // The bank is shared by the whole program, so the clip is removed for later tests.
    Audio::bank().Clear();
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops an incomplete sample at the end, and memcpy reads the bytes as floats
    // without alignment or aliasing trouble.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    ASSERT_FALSE(samples.empty());
    // Counts samples at exactly the beep's level, which also shows that it was mixed without a
    // change in volume.
    const long loud =
        std::count_if(samples.begin(), samples.end(), [](float v) { return std::fabs(v - 0.5f) < 1e-4f; });
    EXPECT_GT(loud, 1000) << "the beep on both channels";
    EXPECT_LE(*std::max_element(samples.begin(), samples.end()), 1.0f);
}

}  // namespace
}  // namespace host
