/*
 * Takes a touch map from the world's input, or builds its own, and keeps pointers to the three
 * actions for the accessors and position reads.
 */
#include "game/player/TouchControls.h"

#include "host/input/Input.h"
#include "host/ui/UiSystem.h"

namespace Game::Helpers::TJoystick {

TouchControls::TouchControls() {
    if (host::Input* input = host::Input::Current()) {
        map_ = input->CreateTouchMap();
    } else {
        // The fallback has the same three action names, so the lookups below succeed and the
        // accessors, which do not check for null, still work.
        map_ = std::make_shared<host::InputActionMap>("Touch");
        map_->AddAction("TouchInput", host::InputAction::Kind::PassThrough);
        map_->AddAction("TouchPress", host::InputAction::Kind::Button);
        map_->AddAction("TouchPosition", host::InputAction::Kind::Value2);
    }
    touchInput_ = map_->FindAction("TouchInput");
    touchPress_ = map_->FindAction("TouchPress");
    touchPosition_ = map_->FindAction("TouchPosition");
}

host::Vec2 TouchControls::ReadPosition() const {
    // The input reports window pixels from the top-left corner.
    return host::UiSystem::WindowToScreen(touchPosition_->ReadVec2());
}

}  // namespace Game::Helpers::TJoystick
