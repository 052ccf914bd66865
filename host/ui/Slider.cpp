/*
 * Keeps a slider's value within its limits and shows it by moving the horizontal anchors of the
 * fill and handle. Setters end in UpdateVisuals(), and SetValue() alone compares old with new and
 * notifies.
 */
#include "host/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace host {

float Slider::Clamped(float v) const {
    // Limits may be reversed: they are sorted here, while normalizedValue() keeps their direction,
    // so 2 between 10 and 0 gives 0.8.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamped(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    SetValue(value);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    SetValue(value);
}

float Slider::normalizedValue() const {
    if (std::fabs(maxValue - minValue) < 1e-9f) return 0;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::UpdateVisuals() {
    value = Clamped(value);
    float t = normalizedValue();
    if (RectTransform* f = fillRect.Get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.Get()) {
        h->anchorMin.x = t;
        h->anchorMax.x = t;
    }
}

}  // namespace host
