// The settings panel's switches: vibration off stops every haptic pattern, sound off mutes the
// mixer, and a new world on the same settings applies them at its start (the stored file across
// runs is checked end to end). Escape closes an open panel and does nothing else.
#include <gtest/gtest.h>

#include "host/audio/Audio.h"
#include "host/services/Haptics.h"
#include "shell/PauseManager.h"
#include "shell/SettingsManager.h"
#include "shell/tests/ShellFixture.h"

namespace shelltest {
namespace {

using Vantoro::Managers::OnOffSwitch;
using Vantoro::Managers::PauseManager;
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
        pause = shell.world.CreateObject("PauseManager").AddComponent<PauseManager>();
        pause->pnl_Pause = shell.world.CreateObject("Pnl_Pause").ref();
    }
    void Escape() {
        shell.input.QueueKeyPress("Escape");
        shell.Frames(2);  // down, then up
    }
    ShellWorld shell;
    SettingsManager* settings = nullptr;
    PauseManager* pause = nullptr;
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

TEST_F(SettingsTest, EscapeClosesTheOpenPanelAndStartsOrPausesNothing) {
    // On the home menu, and with the panel opened over a level in play, where Escape pauses.
    for (const bool inPlay : {false, true}) {
        SCOPED_TRACE(inPlay ? "in play" : "home menu");
        SettingsWorld w(dir);
        w.shell.Frames(1);
        if (inPlay) {
            w.shell.ui->BtnClick_Play();
            w.shell.Frames(2);
            ASSERT_TRUE(w.shell.game->IsGameStarted());
        }
        const std::string menu = w.shell.VisibleMenu();
        w.settings->OpenSettings();
        ASSERT_TRUE(w.settings->IsOpen());

        w.Escape();
        EXPECT_FALSE(w.settings->IsOpen());
        EXPECT_FALSE(w.pause->IsPaused());
        EXPECT_FALSE(w.shell.Shown(w.pause->pnl_Pause));
        EXPECT_EQ(w.shell.game->IsGameStarted(), inPlay);
        EXPECT_EQ(w.shell.VisibleMenu(), menu);
        EXPECT_FALSE(w.shell.world.quitRequested());

        w.Escape();  // the panel is shut: the key is the pause's again
        EXPECT_EQ(w.pause->IsPaused(), inPlay);
        EXPECT_FALSE(w.settings->IsOpen());
        EXPECT_EQ(w.shell.game->IsGameStarted(), inPlay);
    }
}

}  // namespace
}  // namespace shelltest
