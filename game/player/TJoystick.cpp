/*
 * Keeps one input vector that touches write and the axis getters read. A touch start sets
 * isTouching; position events then run OnDrag, which measures the touch against the ring, lets
 * HandleInput apply the dead zone and the limit, and places the knob. The touch end zeroes the
 * input and centres the knob. Horizontal and Vertical take the touch's vector or the processed
 * keys from CurrentInput, then snap it if asked.
 */
#include "game/player/TJoystick.h"

#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/ui/RectTransformUtility.h"

namespace Game::Helpers::TJoystick {

namespace {
constexpr float kZeroMagnitude = 0.00001f;
}

void TJoystick::OnInit() {
    // Made here because OnBegin uses the controls without a null check.
    touchControls_ = std::make_unique<TouchControls>();
}

void TJoystick::OnEnabled() {
    if (touchControls_) touchControls_->Enable();
}

void TJoystick::OnDisabled() {
    if (touchControls_) touchControls_->Disable();
}

void TJoystick::OnBegin() {
    touchControls_->TouchPosition().OnPerformed([this](host::InputAction&) { OnDrag(); }, Self());
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    baseRect = GetComponent<host::RectTransform>();
    canvas = gameObject().GetComponentInParent<host::Canvas>();
    if (!canvas.alive()) host::Log::Error(kNoCanvasError);
    // OnDrag takes the ring's position as its centre, which needs a middle pivot.
    if (host::RectTransform* ring = background.Get()) ring->pivot = {0.5f, 0.5f};
    if (host::RectTransform* knob = handle.Get()) {
        knob->anchorMin = {0.5f, 0.5f};
        knob->anchorMax = {0.5f, 0.5f};
        knob->pivot = {0.5f, 0.5f};
        knob->anchoredPosition = {0, 0};
    }
}

void TJoystick::OnStartTouch(host::InputAction&) {
    // Set before the drag step, which returns at once without it.
    isTouching = true;
    OnDrag();
}

void TJoystick::OnDrag() {
    if (!isTouching) return;
    host::Canvas* root = canvas.Get();
    host::RectTransform* ring = background.Get();
    if (!root || !ring || !touchControls_) return;
    cam = root->renderCamera();
    const host::Vec2 centre = host::RectTransformUtility::WorldToScreenPoint(cam.Get(), ring->position());
    const host::Vec2 radius = ring->rect().size() * 0.5f;
    const float scale = root->scaleFactor();
    const host::Vec2 touch = touchControls_->ReadPosition();
    // With a radius of 100 and a canvas scale of 2, a touch 100 pixels right of the centre gives
    // 100 / 200 = 0.5. A ring without width or height gives 0 on that axis instead of dividing by
    // zero.
    input = {radius.x > 0 ? (touch.x - centre.x) / (radius.x * scale) : 0,
             radius.y > 0 ? (touch.y - centre.y) / (radius.y * scale) : 0};
    if (axisOptions == AxisOptions::Horizontal) input.y = 0;
    if (axisOptions == AxisOptions::Vertical) input.x = 0;
    const float magnitude = input.magnitude();
    const host::Vec2 normalised = magnitude > kZeroMagnitude ? input / magnitude : host::Vec2{};
    // Runs before the knob is placed, as it may change input: (3, 4) has length 5 and becomes
    // (0.6, 0.8), which keeps the knob within its range.
    HandleInput(magnitude, normalised, radius, cam.Get());
    if (host::RectTransform* knob = handle.Get())
        knob->anchoredPosition = {input.x * radius.x * handleRange, input.y * radius.y * handleRange};
}

void TJoystick::HandleInput(float magnitude, host::Vec2 normalised, host::Vec2, const host::Camera*) {
    // Values past the dead zone are not rescaled: with a dead zone of 0.2, a length of 0.1 gives
    // zero and 0.3 stays 0.3.
    if (magnitude > deadZone) {
        if (magnitude > 1) input = normalised;
    } else {
        input = {0, 0};
    }
}

void TJoystick::OnEndTouch() {
    input = {0, 0};
    if (host::RectTransform* knob = handle.Get()) knob->anchoredPosition = {0, 0};
    isTouching = false;
}

host::Vec2 TJoystick::Processed(host::Vec2 raw) const {
    if (axisOptions == AxisOptions::Horizontal) raw.y = 0;
    if (axisOptions == AxisOptions::Vertical) raw.x = 0;
    const float magnitude = raw.magnitude();
    if (magnitude <= deadZone) return {0, 0};
    return magnitude > 1 ? raw / magnitude : raw;
}

host::Vec2 TJoystick::CurrentInput() const {
    // A tracked touch wins even when it rests in the dead zone, so held keys have no effect until
    // it ends.
    if (isTouching) return input;
    const host::Input* keys = host::Input::Current();
    return keys ? Processed(keys->move()) : input;
}

float TJoystick::Horizontal() const {
    const float x = CurrentInput().x;
    return snapX ? SnapFloat(x, 0) : x;
}

float TJoystick::Vertical() const {
    const float y = CurrentInput().y;
    return snapY ? SnapFloat(y, 1) : y;
}

float TJoystick::SnapFloat(float value, int axis) const {
    if (value == 0) return value;
    if (axisOptions != AxisOptions::Both) return value > 0 ? 1.0f : -1.0f;
    const host::Vec2 dir = CurrentInput();
    const float length = dir.magnitude();
    if (length <= kZeroMagnitude) return 0;
    // Angle between the input and the upward direction, 0 to 180 degrees.
    const float angle = std::acos(host::Clamp(dir.y / length, -1.0f, 1.0f)) * 57.29578f;
    const float sign = value > 0 ? 1.0f : -1.0f;
    // An input of (0.5, 0.5) lies at 45 degrees and sets both axes to 1, while (0.2, 0.9) lies at
    // about 12.5, so x gives 0 and y gives 1.
    if (axis == 0) return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

host::Vec2 TJoystick::ScreenPointToAnchoredPosition(host::Vec2 screenPosition) const {
    const host::RectTransform* area = baseRect.Get();
    const host::RectTransform* ring = background.Get();
    if (!area || !ring) return {0, 0};
    host::Vec2 local;
    if (!host::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPosition, cam.Get(),
                                                                        local))
        return {0, 0};
    const host::Vec2 size = area->rect().size();
    // Moves the origin from the area's pivot to the ring's anchor: in an area 1000 wide with pivot
    // 0.5 and anchor 0, a local x of -200 becomes -200 - 0 + 500 = 300.
    return {local.x - ring->anchorMax.x * size.x + area->pivot.x * size.x,
            local.y - ring->anchorMax.y * size.y + area->pivot.y * size.y};
}

}  // namespace Game::Helpers::TJoystick
