// The on-screen joystick's base: turns the primary touch's position into a two-axis input in
// -1..1 relative to the ring's centre, with a dead zone, an optional restriction to one axis and
// optional snapping to whole values, and moves the knob. Sits inside a UI canvas; its own
// rectangle is the touch area. While no touch is held, the keyboard's or a stick's move vector
// (WASD, arrows, the left stick) is the input, through the same dead zone and axis options.
#pragma once

#include <cmath>
#include <memory>

#include "game/player/AxisOptions.h"
#include "game/player/TouchControls.h"
#include "host/camera/Camera.h"
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

namespace Game::Helpers::TJoystick {

class TJoystick : public host::Component {
public:
    static constexpr const char* kNoCanvasError = "The Joystick is not placed inside a canvas";

    // How far the knob moves, as a fraction of the ring's radius.
    float handleRange = 1;
    // Input magnitudes at or below it count as no input.
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    // Report the axis as -1, 0 or 1 only.
    bool snapX = false;
    bool snapY = false;
    host::Ref<host::RectTransform> background;  // the ring
    host::Ref<host::RectTransform> handle;      // the knob, a child of the ring
    host::Ref<host::RectTransform> baseRect;    // the touch area (set at begin)
    host::Ref<host::Canvas> canvas;             // the canvas the joystick sits in (set at begin)
    host::Ref<host::Camera> cam;                // the canvas camera, when it renders through one
    host::Vec2 input{};
    bool isTouching = false;

    float Horizontal() const;
    float Vertical() const;
    host::Vec2 Direction() const { return {Horizontal(), Vertical()}; }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value) { handleRange = std::abs(value); }
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value) { deadZone = std::abs(value); }
    AxisOptions GetAxisOptions() const { return axisOptions; }
    void SetAxisOptions(AxisOptions value) { axisOptions = value; }
    bool SnapX() const { return snapX; }
    void SetSnapX(bool value) { snapX = value; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool value) { snapY = value; }

    // The position to give the ring (anchored) so that its centre lands under a screen point,
    // whatever the ring's anchors and the touch area's pivot; (0, 0) when the point cannot be
    // mapped into the touch area.
    host::Vec2 ScreenPointToAnchoredPosition(host::Vec2 screenPosition) const;

    // The input actions (made at creation; null before).
    TouchControls* touchControls() const { return touchControls_.get(); }

    void OnInit() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnBegin() override;

    MECH_FIELDS(TJoystick, host::Component, MECH_FIELD(handleRange), MECH_FIELD(deadZone),
                MECH_FIELD(axisOptions), MECH_FIELD(snapX), MECH_FIELD(snapY), MECH_FIELD(background),
                MECH_FIELD(handle), MECH_FIELD(baseRect), MECH_FIELD(canvas), MECH_FIELD(cam),
                MECH_FIELD(input), MECH_FIELD(isTouching))

protected:
    virtual void OnStartTouch(host::InputAction& context);
    virtual void HandleInput(float magnitude, host::Vec2 normalised, host::Vec2 radius,
                             const host::Camera* camera);
    virtual void OnEndTouch();
    // The drag step: input and knob from the touch position, while a touch is tracked.
    void OnDrag();

    // The live input: the touch's while one is tracked, else the keyboard's or stick's.
    host::Vec2 CurrentInput() const;
    // -1, 0 or 1 for an axis value, by the snapping rule (axis 0 horizontal, 1 vertical).
    float SnapFloat(float value, int axis) const;

    std::unique_ptr<TouchControls> touchControls_;

private:
    // Axis restriction and dead zone applied to a raw input.
    host::Vec2 Processed(host::Vec2 raw) const;
};

}  // namespace Game::Helpers::TJoystick
