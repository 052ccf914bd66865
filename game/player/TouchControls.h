// The joystick's input actions: the "Touch" map with "TouchInput" (pass-through, not read),
// "TouchPress" (press and release of the primary touch) and "TouchPosition" (its position).
// Positions are screen points: pixels from the bottom-left corner.
#pragma once

#include <memory>

#include "host/core/Math.h"
#include "host/input/InputActionMap.h"

namespace Game::Helpers::TJoystick {

class TouchControls {
public:
    // A new map fed by the world's input; a map that no input feeds when there is none.
    TouchControls();

    host::InputActionMap& Touch() { return *map_; }
    host::InputAction& TouchInput() { return *touchInput_; }
    host::InputAction& TouchPress() { return *touchPress_; }
    host::InputAction& TouchPosition() { return *touchPosition_; }

    void Enable() { map_->Enable(); }
    void Disable() { map_->Disable(); }

    // The primary touch's latest position, as a screen point.
    host::Vec2 ReadPosition() const;

private:
    std::shared_ptr<host::InputActionMap> map_;
    host::InputAction* touchInput_ = nullptr;
    host::InputAction* touchPress_ = nullptr;
    host::InputAction* touchPosition_ = nullptr;
};

}  // namespace Game::Helpers::TJoystick
