// A named set of input actions, enabled and disabled as one. Input feeds every live map;
// CreateTouchMap() gives the "Touch" map: "TouchInput", "TouchPress" and "TouchPosition".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/InputAction.h"

namespace host {

class InputActionMap {
public:
    explicit InputActionMap(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    InputAction& AddAction(std::string name, InputAction::Kind kind);
    // nullptr when the map has no such action.
    InputAction* FindAction(std::string_view name);
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }

    // A disabled map's actions neither change nor call back. Maps start disabled.
    void Enable() { enabled_ = true; }
    void Disable();
    bool enabled() const { return enabled_; }

private:
    std::string name_;
    bool enabled_ = false;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

}  // namespace host
