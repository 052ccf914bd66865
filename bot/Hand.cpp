#include "bot/Hand.h"

#include <cmath>

#include "host/core/GameObject.h"
#include "host/input/Input.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"

namespace bot {

namespace {
// The resting place of the thumb: the lower middle of the screen, clear of the menus' buttons.
host::Vec2 RestingPoint(const host::Input& input) {
    return {input.width() * 0.5f, input.height() * 0.72f};
}
}  // namespace

void Hand::Steer(host::Vec3 direction, float strength) {
    host::Vec2 flat{direction.x, direction.z};
    const float length = flat.magnitude();
    if (length < 1e-4f || strength <= 0) {
        Release();
        return;
    }
    if (!holding_) {
        // The finger goes down first; the joystick's ring appears under it (the very first
        // touch only at the end of the frame), and the drag starts in a later frame.
        anchor_ = RestingPoint(input_);
        input_.QueuePointer(host::PointerEvent::Down, anchor_.x, anchor_.y);
        holding_ = true;
        settled_ = 0;
        finger_ = anchor_;
        return;
    }
    if (settled_ < kSettleFrames) {
        ++settled_;
        return;
    }
    const float reach = kReach * host::Clamp(strength, 0.0f, 1.0f);
    // Window pixels grow downwards: north on the ground is up on the screen.
    const host::Vec2 to{anchor_.x + flat.x / length * reach, anchor_.y - flat.y / length * reach};
    if (std::fabs(to.x - finger_.x) < 0.5f && std::fabs(to.y - finger_.y) < 0.5f) return;
    finger_ = to;
    input_.QueuePointer(host::PointerEvent::Move, to.x, to.y);
}

void Hand::Release() {
    if (!holding_) return;
    input_.QueuePointer(host::PointerEvent::Up, anchor_.x, anchor_.y);
    holding_ = false;
}

bool Hand::Tap(const host::Button& button) {
    const host::RectTransform* rect = button.gameObject().GetComponent<host::RectTransform>();
    if (!rect) return false;
    const host::Vec2 centre = rect->screenRect().center();
    // Screen points start at the bottom-left, window pixels at the top-left.
    TapAt(centre.x, static_cast<float>(input_.height()) - centre.y);
    return true;
}

void Hand::TapAt(float x, float y) {
    Release();
    input_.QueueTap(x, y);
}

}  // namespace bot
