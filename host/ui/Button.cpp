/*
 * Picks a button's tint from its state and carries out its click: counting it, toggling the listed
 * objects, then calling the listeners.
 */
#include "host/ui/Button.h"

#include "host/core/GameObject.h"

namespace host {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled();
}

Color Button::tint() const {
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::Press() {
    ++clickCount_;
    for (const Ref<GameObject>& o : toggleOnClick)
        if (GameObject* g = o.Get()) g->SetActive(!g->activeSelf());
    // Runs last, so listeners see the new count and the toggled objects.
    onClick.Invoke();
}

void Button::OnInit() {
    if (!targetGraphic.alive()) targetGraphic = GetComponent<Graphic>();
}

}  // namespace host
