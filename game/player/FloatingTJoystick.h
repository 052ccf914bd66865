// The floating joystick: its ring is hidden until a touch begins, then placed under the finger
// and hidden again when the touch ends. The player controller reads Horizontal and Vertical.
// The very first press of its life reaches the touching state one end-of-frame later. A press that
// begins over a UI element that catches the pointer (a button, a panel) is left to the UI.
#pragma once

#include "game/player/TJoystick.h"
#include "host/core/Routine.h"

namespace Game::Helpers::TJoystick {

class FloatingTJoystick : public TJoystick {
public:
    bool firstTouch = true;
    // A touch is held.
    bool run = false;

    void OnBegin() override;

    MECH_FIELDS(FloatingTJoystick, TJoystick, MECH_FIELD(firstTouch), MECH_FIELD(run))

protected:
    void OnStartTouch(host::InputAction& context) override;
    void OnEndTouch() override;

private:
    // The start-touch step: nothing for a press over the UI; the first press is put off to the
    // end of the frame.
    void StartTouch(host::InputAction& context);
    void BeginTouch(host::InputAction& context);
    // The press's position is over a UI element that catches the pointer, not the joystick's own.
    bool PressIsOverUi() const;
    host::Routine StartAtEndOfFrame(host::InputAction* context);
};

}  // namespace Game::Helpers::TJoystick
