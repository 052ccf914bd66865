// The names of the game's sounds, and the recipes that make them (synthesized at start-up, so
// nothing is loaded from files). Game code plays them by name:
//
//   host::Audio::Play(Sounds::Pay);
#pragma once

#include <array>
#include <string_view>

#include "host/audio/SoundBank.h"

struct Sounds {
    static constexpr const char* Button = "Button";
    static constexpr const char* Pay = "Pay";
    static constexpr const char* PartCreate = "PartCreate";
    static constexpr const char* Merge = "Merge";
    static constexpr const char* RobotReady = "RobotReady";
    static constexpr const char* StationButton = "StationButton";
    static constexpr const char* Door = "Door";
    static constexpr const char* ShotPlayer = "ShotPlayer";
    static constexpr const char* ShotRobot = "ShotRobot";
    static constexpr const char* ShotInfantry = "ShotInfantry";
    static constexpr const char* ShotHeavy = "ShotHeavy";
    static constexpr const char* ShotTank = "ShotTank";
    static constexpr const char* Hit = "Hit";
    static constexpr const char* Explosion = "Explosion";
    static constexpr const char* Pickup = "Pickup";
    static constexpr const char* Upgrade = "Upgrade";
    static constexpr const char* Win = "Win";
    static constexpr const char* Lose = "Lose";
    static constexpr const char* Music = "Music";

    // Every name above, in declaration order.
    static const std::array<std::string_view, 19>& All();
    // Plays the sound once (host::Audio::Play): silent headless, muted or without a device.
    static bool Play(const char* name, float gain = 1);
    // Puts every sound into the bank.
    static void Build(host::SoundBank& bank);
};
