// A value between minValue and maxValue shown as a filled bar (health, kill progress); the
// pointer drags it when interactable. `value` may be set directly (tweens do); the bar follows
// each frame. SetValue clamps and notifies onValueChanged.
#pragma once

#include "host/core/Component.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiEvent.h"

namespace host {

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect;    // stretched from the left to the value
    Ref<RectTransform> handleRect;  // placed at the value

    UiEvent<float> onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float GetValue() const { return value; }
    void SetMaxValue(float v);
    void SetMinValue(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }
    // Clamps `value` and moves the fill and handle to it.
    void UpdateVisuals();

    void OnLateTick() override { UpdateVisuals(); }
    void OnEnabled() override { UpdateVisuals(); }

    MECH_FIELDS(Slider, Component, MECH_FIELD(minValue), MECH_FIELD(maxValue), MECH_FIELD(value),
                MECH_FIELD(wholeNumbers), MECH_FIELD(interactable), MECH_FIELD(fillRect),
                MECH_FIELD(handleRect))

private:
    float Clamped(float v) const;
};

}  // namespace host
