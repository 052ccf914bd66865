// Plays Mechline by itself, headless or in the window: each frame, before the input applies,
// it looks at the screen, picks what to do (Strategy) and moves the player there with the
// joystick or taps the menu's buttons (Hand) -- the input a person's finger makes, nothing
// else. It keeps the score of every level (Scorekeeper) and can stop after a number of levels.
#pragma once

#include <string>

#include "bot/Hand.h"
#include "bot/Navigator.h"
#include "bot/SceneView.h"
#include "bot/Scorekeeper.h"
#include "bot/Strategy.h"

namespace host {
class World;
class Input;
}  // namespace host

namespace bot {

class Autoplayer {
public:
    struct Settings {
        // The play report, rewritten after every level and at the end; empty: none.
        std::string reportFile;
        // Ask the world to quit once this many levels have ended (won or lost); 0: play on.
        int levels = 0;
        // One line per level on standard output.
        bool announce = true;
        // Every change of goal on standard error (MECHLINE_AUTOPLAY_TRACE=1).
        bool trace = false;
    };
    // Seconds of the game between two looks at the screen (and between two decisions).
    static constexpr double kLookEvery = 0.1;
    // Every this many looks the whole scene is swept for robots, enemies and cash drops.
    static constexpr int kSweepEvery = 3;

    Autoplayer(host::World& world, host::Input& input, Settings settings);
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    const PlayReport& report() const { return score_.report(); }
    // Writes the report to the settings' file; false with `error` set when it cannot.
    bool WriteReport(std::string& error) const;

private:
    void Frame();
    void Decide(double now);
    void UseMenus(double now);
    void Walk(double now);

    host::World& world_;
    host::Input& input_;
    Settings settings_;
    int hook_ = 0;
    SceneView view_;
    Hand hand_;
    Navigator navigator_;
    Strategy strategy_;
    Scorekeeper score_;
    Sight sight_;
    // The bot's clock (see Frame) and the seconds it moved on this frame.
    double clock_ = 0;
    double frameSeconds_ = 0;
    double nextLook_ = 0;
    int looks_ = 0;
    Screen screenShown_ = Screen::None;
    double screenSince_ = 0;
    double lastTap_ = -1e9;
    // Unsticking: where the player stood when last checked, and a sidestep under way.
    host::Vec3 checkedAt_{};
    double checkedWhen_ = 0;
    double sidestepUntil_ = -1;
    host::Vec3 sidestep_{};
    // The player's place last frame, the drag given, and the fastest it was seen to run.
    host::Vec3 lastAt_{};
    float lastStrength_ = 0;
    float topSpeed_ = 0;
};

}  // namespace bot
