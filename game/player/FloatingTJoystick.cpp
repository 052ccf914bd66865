#include "game/player/FloatingTJoystick.h"

#include "host/core/GameObject.h"

namespace Game::Helpers::TJoystick {

void FloatingTJoystick::OnBegin() {
    touchControls_->TouchPress().OnStarted([this](host::InputAction& context) { StartTouch(context); },
                                           Self());
    touchControls_->TouchPress().OnCanceled([this](host::InputAction&) { OnEndTouch(); }, Self());
    TJoystick::OnBegin();
    if (host::RectTransform* ring = background.Get()) ring->gameObject().SetActive(false);
}

void FloatingTJoystick::StartTouch(host::InputAction& context) {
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
    if (context->IsPressed()) StartTouch(*context);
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
