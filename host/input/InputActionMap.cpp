#include "host/input/InputActionMap.h"

namespace host {

InputAction& InputActionMap::AddAction(std::string name, InputAction::Kind kind) {
    actions_.push_back(std::make_unique<InputAction>(std::move(name), kind));
    return *actions_.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) {
    for (auto& a : actions_)
        if (a->name() == name) return a.get();
    return nullptr;
}

void InputActionMap::Disable() {
    // A press held while the map goes off ends quietly; the next enable starts from rest.
    enabled_ = false;
    for (auto& a : actions_) {
        if (a->IsPressed()) a->Release(a->ReadVec2());
        a->BeginFrame();
    }
}

}  // namespace host
