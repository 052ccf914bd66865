/*
 * Maps each preset to a fixed table of pulses and hands that table to a single back end shared by
 * the whole process. The tables have static storage, so the spans returned by Pattern stay valid
 * for as long as the program runs.
 */
#include "host/services/Haptics.h"

namespace host {

namespace {
// Each preset is distinct in rhythm or strength; impacts are single pulses of rising weight.
constexpr HapticPulse kSelection[] = {{0.0f, 0.35f, 12, 0}};
// Reads as low strength, high strength, duration, pause: a 40 ms pulse, 60 ms of rest, then a
// stronger 60 ms pulse, 160 ms in total.
constexpr HapticPulse kSuccess[] = {{0.2f, 0.6f, 40, 60}, {0.3f, 0.9f, 60, 0}};
constexpr HapticPulse kWarning[] = {{0.5f, 0.5f, 60, 80}, {0.5f, 0.5f, 60, 0}};
constexpr HapticPulse kFailure[] = {{0.7f, 0.4f, 60, 50}, {0.7f, 0.4f, 60, 50}, {0.9f, 0.5f, 120, 0}};
constexpr HapticPulse kRigid[] = {{0.3f, 1.0f, 20, 0}};
constexpr HapticPulse kSoft[] = {{0.5f, 0.1f, 45, 0}};
constexpr HapticPulse kLight[] = {{0.15f, 0.35f, 20, 0}};
constexpr HapticPulse kMedium[] = {{0.4f, 0.6f, 35, 0}};
constexpr HapticPulse kHeavy[] = {{0.9f, 0.8f, 55, 0}};

// Created on first use and empty until SetBackend fills it.
Haptics::Backend& CurrentBackend() {
    static Haptics::Backend backend;
    return backend;
}
}  // namespace

std::span<const HapticPulse> Haptics::Pattern(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return kSelection;
        case HapticPreset::Success:
            return kSuccess;
        case HapticPreset::Warning:
            return kWarning;
        case HapticPreset::Failure:
            return kFailure;
        case HapticPreset::RigidImpact:
            return kRigid;
        case HapticPreset::SoftImpact:
            return kSoft;
        case HapticPreset::LightImpact:
            return kLight;
        case HapticPreset::MediumImpact:
            return kMedium;
        case HapticPreset::HeavyImpact:
            return kHeavy;
    }
    return kLight;
}

const char* Haptics::Name(HapticPreset preset) {
    static const char* names[] = {"selection",    "success",       "warning",
                                  "failure",      "rigid impact",  "soft impact",
                                  "light impact", "medium impact", "heavy impact"};
    // The names must stay in the enum's order, since the value is the index: SoftImpact is 5 and
    // gives "soft impact".
    return names[static_cast<int>(preset)];
}

bool Haptics::Play(HapticPreset preset) {
    auto& backend = CurrentBackend();
    // An empty std::function tests false, which skips a call that would throw.
    return backend && backend(Pattern(preset));
}

void Haptics::SetBackend(Backend backend) {
    CurrentBackend() = std::move(backend);
}

}  // namespace host
