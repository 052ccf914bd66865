// The settings panel's switches: vibration off stops every haptic pattern, sound off mutes the
// mixer, and a new world on the same settings applies them at its start (the stored file across
// runs is checked end to end).
#include <gtest/gtest.h>

#include "host/audio/Audio.h"
#include "host/services/Haptics.h"
#include "shell/SettingsManager.h"
#include "shell/tests/ShellFixture.h"

namespace shelltest {
namespace {

using Vantoro::Managers::OnOffSwitch;
using Vantoro::Managers::SettingsManager;

struct SettingsWorld {
    explicit SettingsWorld(const std::filesystem::path& dir) : shell(dir) {
        shell.Build({});
        host::World::InitBatch batch(shell.world);
        host::GameObject& panel = shell.world.CreateObject("Pnl_Settings");
        settings = shell.world.CreateObject("SettingsManager").AddComponent<SettingsManager>();
        settings->pnl_Settings = panel.ref();
        auto button = [&](const char* name) {
            host::GameObject& b = shell.world.CreateObject(name, &panel);
            return b.AddComponent<host::Button>();
        };
        settings->btn_Sound = button("Btn_Sound");
        settings->btn_Vibration = button("Btn_Vibration");
        settings->txt_Sound = settings->btn_Sound->gameObject().AddComponent<host::Text>();
        settings->btn_Settings = shell.world.CreateObject("Btn_Settings").AddComponent<host::Button>();
    }
    ShellWorld shell;
    SettingsManager* settings = nullptr;
};

class SettingsTest : public ::testing::Test {
protected:
    ~SettingsTest() override {
        host::Haptics::SetBackend({});
        host::Audio::SetMuted(false);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir = FreshDataDir();
};

TEST_F(SettingsTest, VibrationOffStopsEveryPatternAndSoundOffMutesTheMixer) {
    int patterns = 0;
    host::Haptics::SetBackend([&](std::span<const host::HapticPulse>) {
        ++patterns;
        return true;
    });
    SettingsWorld w(dir);
    w.shell.Frames(1);
    EXPECT_FALSE(host::Audio::muted());
    w.shell.vibration->TriggerHeavyImpact();
    EXPECT_EQ(patterns, 1);

    w.settings->btn_Settings->Press();
    w.settings->btn_Vibration->Press();
    w.settings->btn_Sound->Press();
    EXPECT_EQ(w.settings->settingsData()->Vibration, OnOffSwitch::Off);
    EXPECT_TRUE(host::Audio::muted());
    EXPECT_TRUE(host::Audio::mixer().muted());
    EXPECT_EQ(w.settings->txt_Sound->text, "SOUND: OFF");
    const int before = patterns;
    w.shell.vibration->TriggerHeavyImpact();
    w.shell.vibration->TriggerSuccess();
    w.shell.ui->BtnClick_Play();  // a menu button's light tap
    EXPECT_EQ(patterns, before);

    w.settings->btn_Vibration->Press();  // back on: it answers with a tap
    EXPECT_EQ(patterns, before + 1);
    EXPECT_EQ(w.shell.AnalyticsNames(),
              (std::vector<std::string>{"Vibrate:Status:False", "Sound:Status:False", "Start Level 01",
                                        "Button:Clicked:BtnClick_Play", "Vibrate:Status:True"}));
}

TEST_F(SettingsTest, ANewWorldOnTheSameSettingsStartsMutedAndStill) {
    {
        SettingsWorld w(dir);
        w.shell.Frames(1);
        w.settings->SetSound(OnOffSwitch::Off);
        w.settings->SetVibration(OnOffSwitch::Off);
    }
    host::Audio::SetMuted(false);
    SettingsWorld again(dir);
    again.shell.Frames(1);
    EXPECT_TRUE(host::Audio::muted());
    EXPECT_FALSE(again.shell.vibration->enabled);
    EXPECT_EQ(again.settings->txt_Sound->text, "SOUND: OFF");
}

}  // namespace
}  // namespace shelltest
