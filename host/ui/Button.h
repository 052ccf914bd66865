// A clickable UI element. A click is the primary pointer going down and coming up on the button
// (on it or its children, with nothing drawn over it) while it is active and interactable; the
// click runs `onClick` and toggles the objects in `toggleOnClick`. Its target graphic is tinted
// by state (normal, pressed, disabled).
#pragma once

#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/ui/Graphic.h"
#include "host/ui/UiEvent.h"

namespace host {

class Button : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Objects shown or hidden on each click (for scene-made buttons without code).
    std::vector<Ref<GameObject>> toggleOnClick;

    UiEvent<> onClick;

    // Active in the hierarchy, enabled and interactable.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    Color tint() const;
    // What a click does, without the pointer checks (UiSystem::Click makes those).
    void Press();
    int32_t clickCount() const { return clickCount_; }

    void OnInit() override;

    MECH_FIELDS(Button, Component, MECH_FIELD(interactable), MECH_FIELD(targetGraphic),
                MECH_FIELD(normalColor), MECH_FIELD(pressedColor), MECH_FIELD(disabledColor),
                MECH_FIELD(toggleOnClick))

private:
    friend class UiSystem;
    bool pressed_ = false;
    int32_t clickCount_ = 0;
};

}  // namespace host
