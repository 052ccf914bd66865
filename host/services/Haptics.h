// Haptic feedback: nine preset patterns, played through a back end (a game controller's
// rumble on the desktop) when one is installed; otherwise nothing happens.
#pragma once

#include <functional>
#include <span>

#include "host/core/EnumNames.h"

namespace host {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    RigidImpact,
    SoftImpact,
    LightImpact,
    MediumImpact,
    HeavyImpact
};
MECH_ENUM_NAMES(HapticPreset, Selection, Success, Warning, Failure, RigidImpact, SoftImpact, LightImpact,
                MediumImpact, HeavyImpact)

// One step of a pattern: rumble at the given strengths (0 to 1) for durationMs, then pause.
struct HapticPulse {
    float lowFrequency;
    float highFrequency;
    int durationMs;
    int pauseMs;
};

class Haptics {
public:
    using Backend = std::function<bool(std::span<const HapticPulse>)>;

    static std::span<const HapticPulse> Pattern(HapticPreset preset);
    static const char* Name(HapticPreset preset);
    // Plays the preset; false when no back end took it.
    static bool Play(HapticPreset preset);
    // Installs the back end (the window installs controller rumble); an empty one removes it.
    static void SetBackend(Backend backend);
};

}  // namespace host
