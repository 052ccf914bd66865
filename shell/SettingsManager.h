// The settings panel of the home menu: sound and vibration on or off, kept in the SettingsData
// record (stored settings) and applied at start-up and on every change: sound off mutes the
// mixer, vibration off stops the haptics. Each change is reported to analytics. Escape closes
// the open panel and does nothing else in that frame.
#pragma once

#include <memory>

#include "framework/Manager.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "shell/SettingsData.h"

namespace Vantoro::Managers {

class SettingsManager : public ManagerFramework::Manager<SettingsManager> {
public:
    // Reads Escape after PauseManager, which leaves the key alone while the panel is open.
    static constexpr int kInputOrder = 210;

    host::Ref<host::GameObject> pnl_Settings;
    host::Ref<host::Button> btn_Settings;  // on the home menu: opens the panel
    host::Ref<host::Button> btn_Close;
    host::Ref<host::Button> btn_Sound;
    host::Ref<host::Button> btn_Vibration;
    host::Ref<host::Text> txt_Sound;
    host::Ref<host::Text> txt_Vibration;
    // The switch buttons' colours for on and off.
    host::Color onColor{0.2f, 0.45f, 0.85f, 1};
    host::Color offColor{0.35f, 0.38f, 0.45f, 1};

    virtual void OpenSettings();
    virtual void CloseSettings();
    virtual void SetSound(OnOffSwitch value);
    virtual void SetVibration(OnOffSwitch value);
    void ToggleSound();
    void ToggleVibration();
    bool IsOpen() const { return pnl_Settings.alive() && pnl_Settings->activeSelf(); }

    // The record (never null once the manager has begun).
    Entities::SettingsData* settingsData() const { return settingsData_; }

    MECH_FIELDS(SettingsManager, ManagerFramework::Manager<SettingsManager>, MECH_FIELD(pnl_Settings),
                MECH_FIELD(btn_Settings), MECH_FIELD(btn_Close), MECH_FIELD(btn_Sound),
                MECH_FIELD(btn_Vibration), MECH_FIELD(txt_Sound), MECH_FIELD(txt_Vibration),
                MECH_FIELD(onColor), MECH_FIELD(offColor))

protected:
    void MB_Init() override;
    void MB_Begin() override;
    void MB_Listen(bool status) override;
    void MB_OnDestroyed() override;

private:
    void ReadInput();
    void Apply();
    void ShowSwitches();
    void OnGameStart(const host::Args& args);

    Entities::SettingsData* settingsData_ = nullptr;
    std::unique_ptr<Entities::SettingsData> ownedData_;
    int inputHook_ = 0;
};

}  // namespace Vantoro::Managers
