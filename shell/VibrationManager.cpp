/*
 * Each trigger maps to one preset and goes through Play, the one place that checks the setting and
 * reaches the haptics back end. The triggers drop its result, so callers can fire them without
 * knowing whether the device vibrated.
 */
#include "shell/VibrationManager.h"

#include <string>

namespace Vantoro::Managers {

bool VibrationManager::Play(host::HapticPreset preset) {
    // Checked on every call, so switching the setting takes effect from the next trigger. It
    // returns before the log line, which is kept for presets the back end did not play.
    if (!enabled) return false;
    if (host::Haptics::Play(preset)) return true;
    ManagerFramework::CoreManager::Log(ManagerFramework::LogLevel::Info,
                                       std::string("No haptics back end: ") + host::Haptics::Name(preset));
    return false;
}

void VibrationManager::TriggerSelection() {
    Play(host::HapticPreset::Selection);
}
void VibrationManager::TriggerSuccess() {
    Play(host::HapticPreset::Success);
}
void VibrationManager::TriggerWarning() {
    Play(host::HapticPreset::Warning);
}
void VibrationManager::TriggerFailure() {
    Play(host::HapticPreset::Failure);
}
void VibrationManager::TriggerRigidImpact() {
    Play(host::HapticPreset::RigidImpact);
}
void VibrationManager::TriggerSoftImpact() {
    Play(host::HapticPreset::SoftImpact);
}
void VibrationManager::TriggerLightImpact() {
    Play(host::HapticPreset::LightImpact);
}
void VibrationManager::TriggerMediumImpact() {
    Play(host::HapticPreset::MediumImpact);
}
void VibrationManager::TriggerHeavyImpact() {
    Play(host::HapticPreset::HeavyImpact);
}

}  // namespace Vantoro::Managers
