/*
 * Carries the two switches from the buttons to the stored record, the mixer, the haptics and the
 * labels. The toggles go through SetSound and SetVibration, which write and save the record before
 * Apply and ShowSwitches read it back. The record pointer is set in MB_Begin; until then toggles
 * and setters do nothing.
 */
#include "shell/SettingsManager.h"

#include <string>

#include "host/audio/Audio.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "shell/AnalyticsManager.h"
#include "shell/GameManager.h"
#include "shell/ShellEvents.h"
#include "shell/Sounds.h"
#include "shell/VibrationManager.h"

namespace Vantoro::Managers {

namespace {
void SetActive(const host::Ref<host::GameObject>& obj, bool on) {
    if (host::GameObject* o = obj.Get()) o->SetActive(on);
}
OnOffSwitch Flip(OnOffSwitch s) {
    return ToBool(s) ? OnOffSwitch::Off : OnOffSwitch::On;
}
}  // namespace

void SettingsManager::MB_Init() {
    SetActive(pnl_Settings, false);
    inputHook_ =
        host::World::Current().AddStageHook(host::Stage::Input, kInputOrder, [this] { ReadInput(); });
}

// The hook captures this, so it has to go before the manager does; 0 marks that none is held.
void SettingsManager::MB_OnDestroyed() {
    if (inputHook_) host::World::Current().RemoveStageHook(inputHook_);
    inputHook_ = 0;
}

// PauseManager's hook has the lower order number and sees the same key press first, while the
// panel is still open. If this ran first, the panel would already be closed and the press could
// also pause a level.
void SettingsManager::ReadInput() {
    const host::Input* input = host::Input::Current();
    if (input && input->GetKeyDown("Escape") && IsOpen()) CloseSettings();
}

void SettingsManager::MB_Begin() {
    // A record already registered as "default" is shared; otherwise one is created and ownedData_
    // keeps it alive for the raw pointer. A failed registration is only logged, and the new record
    // is used all the same.
    settingsData_ = Entities::SettingsData::Get("default");
    if (!settingsData_) {
        ownedData_ = Entities::SettingsData::New();
        settingsData_ = ownedData_.get();
        if (!settingsData_->Register("default")) host::Log::Error("SettingsData Entity register error!");
    }
    settingsData_->Load();
    Apply();
    ShowSwitches();
}

void SettingsManager::MB_Listen(bool status) {
    if (!status) return;
    OnClick(btn_Settings, [this] { OpenSettings(); });
    OnClick(btn_Close, [this] { CloseSettings(); });
    OnClick(btn_Sound, [this] { ToggleSound(); });
    OnClick(btn_Vibration, [this] { ToggleVibration(); });
    On<&SettingsManager::OnGameStart>(GameManager::Instance, ShellEvents::GameStatus_Start);
}

void SettingsManager::OpenSettings() {
    host::Audio::Play(Sounds::Button);
    SetActive(pnl_Settings, true);
}

void SettingsManager::CloseSettings() {
    // Tested before the panel is hidden, so that OnGameStart, which closes it at each start, makes
    // no click when it was not open.
    if (IsOpen()) host::Audio::Play(Sounds::Button);
    SetActive(pnl_Settings, false);
}

void SettingsManager::OnGameStart(const host::Args&) {
    CloseSettings();
}

void SettingsManager::SetSound(OnOffSwitch value) {
    if (!settingsData_) return;
    settingsData_->Sound = value;
    settingsData_->Save();
    // Has to come before the click is played: the mixer is then already muted when sound goes off,
    // and already open when it comes on.
    Apply();
    ShowSwitches();
    host::Audio::Play(Sounds::Button);  // heard only when turned on
    if (auto* analytics = AnalyticsManager::Instance.Get()) analytics->SoundStatus(ToBool(value));
}

void SettingsManager::SetVibration(OnOffSwitch value) {
    if (!settingsData_) return;
    settingsData_->Vibration = value;
    settingsData_->Save();
    // Sets the haptics' enabled flag before the tap below, which is requested for either value.
    Apply();
    ShowSwitches();
    host::Audio::Play(Sounds::Button);
    if (auto* analytics = AnalyticsManager::Instance.Get()) analytics->VibrationStatus(ToBool(value));
    // Turned on, it answers with a tap, so the player feels what was chosen.
    if (auto* vibration = VibrationManager::Instance.Get()) vibration->TriggerLightImpact();
}

void SettingsManager::ToggleSound() {
    if (settingsData_) SetSound(Flip(settingsData_->Sound));
}

void SettingsManager::ToggleVibration() {
    if (settingsData_) SetVibration(Flip(settingsData_->Vibration));
}

// Needs the record to be set, which MB_Begin and both setters make sure of. Without a
// VibrationManager only the mixer is updated.
void SettingsManager::Apply() {
    host::Audio::SetMuted(!ToBool(settingsData_->Sound));
    if (auto* vibration = VibrationManager::Instance.Get())
        vibration->enabled = ToBool(settingsData_->Vibration);
}

// Label and colour are handled apart, so a missing text or button does not stop the other: with
// sound off, the text reads "SOUND: OFF" and the graphic takes offColor.
void SettingsManager::ShowSwitches() {
    auto show = [this](const host::Ref<host::Button>& button, const host::Ref<host::Text>& text,
                       const char* what, OnOffSwitch value) {
        if (host::Text* t = text.Get()) t->SetText(std::string(what) + (ToBool(value) ? "ON" : "OFF"));
        if (host::Graphic* g = button.Get() ? button->targetGraphic.Get() : nullptr)
            g->color = ToBool(value) ? onColor : offColor;
    };
    show(btn_Sound, txt_Sound, "SOUND: ", settingsData_->Sound);
    show(btn_Vibration, txt_Vibration, "VIBRATION: ", settingsData_->Vibration);
}

}  // namespace Vantoro::Managers
