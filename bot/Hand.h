// The bot's finger on the screen: holds and drags the floating joystick and taps menu
// buttons, only through the pointer events a person's touch makes (host::Input::QueuePointer),
// so the game reads the bot exactly as it reads a player.
#pragma once

#include "host/core/Math.h"

namespace host {
class Input;
class Button;
}  // namespace host

namespace bot {

class Hand {
public:
    // Pixels from the touch point to the finger at full deflection (past the ring's radius, so
    // the joystick reports a unit input).
    static constexpr float kReach = 160;

    explicit Hand(host::Input& input) : input_(input) {}

    // Steers towards a world direction on the ground (x east, z north), `strength` 0 to 1:
    // presses the joystick where the finger rests and drags it that way. The joystick maps
    // screen right to +x and screen up to +z.
    void Steer(host::Vec3 direction, float strength = 1);
    // Lifts the finger (the player stops).
    void Release();
    bool holding() const { return holding_; }
    // Holding and past the first frames, when the finger rests: the drag is on.
    bool dragging() const { return holding_ && settled_ >= kSettleFrames; }

    // A tap at a button's centre: down in the next frame, up in the frame after. False when the
    // button has no place on the screen.
    bool Tap(const host::Button& button);
    // A tap anywhere (window pixels, origin top-left).
    void TapAt(float x, float y);

private:
    host::Input& input_;
    // Frames the finger rests where it went down before it drags.
    static constexpr int kSettleFrames = 2;

    bool holding_ = false;
    int settled_ = 0;
    host::Vec2 anchor_{};
    host::Vec2 finger_{};
};

}  // namespace bot
