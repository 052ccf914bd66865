// Analytics names, haptic presets and the base configuration resource.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/CoreManager.h"
#include "host/core/Application.h"
#include "host/core/Log.h"
#include "host/services/Haptics.h"
#include "shell/GameBaseConfig.h"
#include "shell/tests/ShellFixture.h"

namespace shelltest {
namespace {

using Vantoro::Managers::AnalyticsManager;

// Checks the names that analytics events are stored under, the haptic pattern behind each
// vibration trigger, and how GameManager::SetVSync takes the frame rate from a JSON resource. The
// service tests run a ShellWorld and observe it from outside, through the analytics file, a log
// capture or a replaced haptics back end. ConfigTest needs no world: it points MECHLINE_ASSETS at
// a temporary folder, writes the resource there and reads the rate back from the application. Back
// end, environment variable and frame rate are shared by the whole process, so each test that
// changes them has to put them back.
class ServicesTest : public ::testing::Test {
protected:
    ~ServicesTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir = FreshDataDir();
};

// The number is padded, not cut: 5 becomes "05", while 123 keeps its three digits.
TEST_F(ServicesTest, ProgressionNamesHaveTwoDigitsAtLeast) {
    EXPECT_EQ(AnalyticsManager::LevelName(1), "Level 01");
    EXPECT_EQ(AnalyticsManager::LevelName(5), "Level 05");
    EXPECT_EQ(AnalyticsManager::LevelName(9), "Level 09");
    EXPECT_EQ(AnalyticsManager::LevelName(10), "Level 10");
    EXPECT_EQ(AnalyticsManager::LevelName(123), "Level 123");
}

TEST_F(ServicesTest, AnalyticsEventsReachTheSink) {
    // Capturing starts before the world is built, so that lines logged during start-up are
    // included.
    host::LogCapture log;
    ShellWorld s(dir);
    s.Build({});
    s.Frames(1);
    EXPECT_TRUE(log.Contains("Analytics are not working in debug mode."));
    s.analytics->StartLevel(3);
    s.analytics->CompletedLevel(12);
    s.analytics->FailLevel(7);
    s.analytics->BtnClickEvent("BtnClick_Retry", 4);
    s.analytics->SoundStatus(true);
    s.analytics->VibrationStatus(false);
    // Progression entries come back as status plus level name, the others as their bare event
    // name. The flags are spelled "True" and "False" with a capital.
    EXPECT_EQ(s.AnalyticsNames(), (std::vector<std::string>{"Start Level 03", "Complete Level 12",
                                                            "Fail Level 07", "Button:Clicked:BtnClick_Retry",
                                                            "Sound:Status:True", "Vibrate:Status:False"}));
}

TEST_F(ServicesTest, EachTriggerPlaysItsPreset) {
    ShellWorld s(dir);
    s.Build({});
    s.Frames(1);
    std::vector<std::vector<int>> played;
    // The durations are copied out because a span does not own its pulses. The lambda refers to
    // the local list, so the back end must be removed before the test returns.
    host::Haptics::SetBackend([&](std::span<const host::HapticPulse> pulses) {
        std::vector<int> durations;
        for (const auto& p : pulses) durations.push_back(p.durationMs);
        played.push_back(durations);
        return true;
    });
    auto& v = *s.vibration;
    v.TriggerSelection();
    v.TriggerSuccess();
    v.TriggerWarning();
    v.TriggerFailure();
    v.TriggerRigidImpact();
    v.TriggerSoftImpact();
    v.TriggerLightImpact();
    v.TriggerMediumImpact();
    v.TriggerHeavyImpact();
    host::Haptics::SetBackend({});
    using P = host::HapticPreset;
    // Compared by index with what was played, so this order has to match the trigger calls above.
    // A new trigger needs an entry in both places and a new count.
    const P order[] = {P::Selection,  P::Success,     P::Warning,      P::Failure,    P::RigidImpact,
                       P::SoftImpact, P::LightImpact, P::MediumImpact, P::HeavyImpact};
    // An assertion, since the loop below indexes nine entries and must not run on a shorter list.
    ASSERT_EQ(played.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        std::vector<int> want;
        for (const auto& p : host::Haptics::Pattern(order[i])) want.push_back(p.durationMs);
        EXPECT_EQ(played[i], want) << host::Haptics::Name(order[i]);
    }
}

TEST_F(ServicesTest, MenuClicksTapTheLightImpact) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    int light = 0;
    const auto lightPattern = host::Haptics::Pattern(host::HapticPreset::LightImpact);
    host::Haptics::SetBackend([&](std::span<const host::HapticPulse> p) {
        // Compares the address of the pulses, not their contents, so another preset with equal
        // pulses would not be counted. This relies on Pattern returning the same storage on each
        // call.
        if (p.data() == lightPattern.data()) ++light;
        return true;
    });
    s.ui->BtnClick_Play();
    host::Haptics::SetBackend({});
    EXPECT_EQ(light, 1);
}

TEST_F(ServicesTest, WithoutBackEndOnlyALogLineWhenLoggingIsOn) {
    ShellWorld s(dir);
    s.Build({});
    s.Frames(1);
    // Opened only after the first frame, so start-up messages cannot spoil the check for an empty
    // log.
    host::LogCapture log;
    s.vibration->TriggerHeavyImpact();
    EXPECT_TRUE(log.lines().empty());
}

// Runs GameManager::SetVSync against a resources folder holding `content` (or nothing).
class ConfigTest : public ServicesTest {
protected:
    void SetUp() override {
        const char* old = std::getenv("MECHLINE_ASSETS");
        // Copied into a string because the pointer from getenv may become invalid once setenv
        // runs. An unset variable and an empty one both end up as "", and TearDown unsets the
        // variable in either case.
        oldAssets = old ? old : "";
        std::filesystem::create_directories(dir / "assets" / "resources" / "GameBase");
        ::setenv("MECHLINE_ASSETS", (dir / "assets").c_str(), 1);
        // Gives each test the same starting rate, whatever ran before it.
        host::Application::SetTargetFrameRate(-1);
    }
    void TearDown() override {
        if (oldAssets.empty())
            ::unsetenv("MECHLINE_ASSETS");
        else
            ::setenv("MECHLINE_ASSETS", oldAssets.c_str(), 1);
        host::Application::SetTargetFrameRate(-1);
    }
    void Write(const std::string& content) {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before SetVSync reads it. The folder must exist already, which SetUp takes
        // care of.
        std::ofstream(dir / "assets" / "resources" / "GameBase" / "gameBaseConfig.json") << content;
    }
    std::string oldAssets;
};

TEST_F(ConfigTest, TargetFrameRateIsApplied) {
    Write(R"({"TargetFrameRate":60})");
    GameManager::SetVSync();
    EXPECT_EQ(host::Application::targetFrameRate(), 60);
}

TEST_F(ConfigTest, ZeroLeavesTheRateToTheHost) {
    // A non-default rate is set first, so that "left alone" can be told apart from "reset to -1".
    host::Application::SetTargetFrameRate(30);
    Write(R"({"TargetFrameRate":0})");
    GameManager::SetVSync();
    EXPECT_EQ(host::Application::targetFrameRate(), 30);
}

TEST_F(ConfigTest, MissingOrBrokenResourceLeavesTheRateAndSaysWhy) {
    struct Case {
        const char* content;  // nullptr: no file
        const char* reason;
    } cases[] = {{nullptr, "does not exist"},
                 {"{TargetFrameRate: 60", "not JSON"},
                 {"[60]", "not a JSON object"},
                 {R"({"TargetFrameRate":"fast"})", "not an integer"}};
    for (const Case& c : cases) {
        // Clears the previous case's file. Removing a file that is not there is no error, so the
        // first round passes as well.
        std::filesystem::remove(dir / "assets" / "resources" / "GameBase" / "gameBaseConfig.json");
        if (c.content) Write(c.content);
        // 45 is neither the -1 default nor the 60 in the broken contents, so a reset or a
        // half-read value would show.
        host::Application::SetTargetFrameRate(45);
        host::LogCapture log;
        GameManager::SetVSync();
        EXPECT_EQ(host::Application::targetFrameRate(), 45) << c.reason;
        EXPECT_TRUE(log.Contains(c.reason)) << c.reason;
        // The message has to name the resource as well as the reason.
        EXPECT_TRUE(log.Contains("GameBase/gameBaseConfig")) << c.reason;
    }
}

TEST_F(ConfigTest, AbsentFieldKeepsMinusOne) {
    auto config = Config::GameBaseConfig::Parse("{}");
    ASSERT_TRUE(config);
    // An empty object is valid input: parsing succeeds and the field keeps its default.
    EXPECT_EQ(config->TargetFrameRate, -1);
}

}  // namespace
}  // namespace shelltest
