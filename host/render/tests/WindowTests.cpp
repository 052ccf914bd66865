// Renders the demo scene in a real window and checks the screenshot. Needs a display: uses
// $DISPLAY when set, else starts Xvfb; skips when neither is possible.
#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/camera/CameraComponents.h"
#include "host/core/World.h"
#include "host/gfx/GfxComponents.h"
#include "host/render/RunWindowed.h"
#include "host/render/WindowDemo.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/DemoComponents.h"
#include "host/ui/Button.h"
#include "host/ui/UiComponents.h"
#include "host/ui/UiSystem.h"

namespace host {
namespace {

// Starts Xvfb on a free display for the whole test program.
class DisplayEnvironment : public ::testing::Environment {
public:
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
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) return;
        char buf[32] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);  // Xvfb writes the display number when ready
        close(fds[0]);
        if (n <= 0) {
            why = "Xvfb could not be started (is the xvfb package installed?)";
            return;
        }
        std::string display = ":" + std::string(buf, size_t(n));
        while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
        setenv("DISPLAY", display.c_str(), 1);
        available = true;
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    static inline bool available = false;
    static inline std::string why = "no display: DISPLAY is unset and Xvfb is not available";

private:
    pid_t pid_ = -1;
};

const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
};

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
        if (!DisplayEnvironment::available) GTEST_SKIP() << DisplayEnvironment::why;
        RegisterGfxComponents();
        RegisterCameraComponents();
        RegisterUiComponents();
        RegisterSceneComponents();
        dir = std::filesystem::temp_directory_path() / ("mechline-window-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(WindowTest, DemoSceneScreenshotHasTheClearColourAndContent) {
    World world;
    AssetLibrary assets(world, std::filesystem::path(MECHLINE_SOURCE_DIR) / "assets");
    BuildWindowDemo(world, assets);
    WindowOptions o;
    o.screenshotPath = (dir / "demo.png").string();
    o.screenshotAt = 0.5;
    o.quitAfterScreenshot = true;
    o.fixedFrameTime = 1.0 / 30;
    o.vsync = false;
    o.maxFrames = 200;
    ASSERT_EQ(RunWindowed(world, o), 0);
    ASSERT_TRUE(std::filesystem::exists(o.screenshotPath));
    Png png = Load(o.screenshotPath);
    ASSERT_EQ(png.w, 540);
    ASSERT_EQ(png.h, 960);
    // The top-left corner shows the camera's clear colour.
    const unsigned char* corner = png.at(2, 2);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(corner[c], kWindowDemoClear[c] * 255, 2) << "channel " << c;
    // The middle holds the lit scene: not one flat colour.
    int distinct = 0;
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
    AssetLibrary assets(world, std::filesystem::path(MECHLINE_SOURCE_DIR) / "assets");
    BuildWindowDemo(world, assets, {.skybox = true});
    WindowOptions o;
    o.fixedFrameTime = 1.0 / 30;
    o.vsync = false;
    o.screenshotPath = (dir / "sky.png").string();
    o.screenshotAt = 2.0;
    o.quitAfterScreenshot = true;
    o.maxFrames = 400;
    bool clicked = false;
    ASSERT_EQ(RunWindowed(world, o,
                          [&](World& w) {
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
    EXPECT_TRUE(
        ApproxEqual(cam->transform().position(), world.Find("CloseCam")->transform().position(), 1e-3f));
    Png png = Load(o.screenshotPath);
    ASSERT_EQ(png.w, 540);
    // The gradient sky: lighter towards the horizon than overhead.
    const unsigned char* top = png.at(2, 2);
    EXPECT_GT(top[2], top[0]);  // blue sky
}

}  // namespace
}  // namespace host
