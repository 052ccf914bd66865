#include "game/player/FloatingTJoystick.h"

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/ui/UiSystem.h"

namespace Game::Helpers::TJoystick {

void FloatingTJoystick::OnBegin() {
    touchControls_->TouchPress().OnStarted([this](host::InputAction& context) { StartTouch(context); },
                                           Self());
    touchControls_->TouchPress().OnCanceled([this](host::InputAction&) { OnEndTouch(); }, Self());
    TJoystick::OnBegin();
    if (host::RectTransform* ring = background.Get()) ring->gameObject().SetActive(false);
}

void FloatingTJoystick::StartTouch(host::InputAction& context) {
    // A press on a button or a panel is the UI's: it neither shows the ring nor steers, for as
    // long as it is held (a press on open ground that slides over a button keeps steering).
    if (PressIsOverUi()) return;
    BeginTouch(context);
}

void FloatingTJoystick::BeginTouch(host::InputAction& context) {
    if (firstTouch) {
        firstTouch = false;
        host::StartRoutine(*this, StartAtEndOfFrame(&context));
        return;
    }
    OnStartTouch(context);
}

host::Routine FloatingTJoystick::StartAtEndOfFrame(host::InputAction* context) {
    co_await host::EndOfFrame();
    // A press already released by then starts nothing: the ring would stay up with no finger.
    if (context->IsPressed()) BeginTouch(*context);
}

bool FloatingTJoystick::PressIsOverUi() const {
    host::UiSystem* ui = host::UiSystem::Find(host::World::Current());
    if (!ui || !touchControls_) return false;
    const host::GameObject* hit = ui->Raycast(touchControls_->ReadPosition());
    // The joystick's own graphics (the ring, the knob) are not in the way.
    for (const host::GameObject* o = hit; o; o = o->parent())
        if (o == &gameObject()) return false;
    return hit != nullptr;
}

void FloatingTJoystick::OnStartTouch(host::InputAction& context) {
    run = true;
    if (host::RectTransform* ring = background.Get()) {
        ring->anchoredPosition = ScreenPointToAnchoredPosition(touchControls_->ReadPosition());
        ring->gameObject().SetActive(true);
    }
    TJoystick::OnStartTouch(context);
}

void FloatingTJoystick::OnEndTouch() {
    run = false;
    if (host::RectTransform* ring = background.Get()) ring->gameObject().SetActive(false);
    TJoystick::OnEndTouch();
}

}  // namespace Game::Helpers::TJoystick
