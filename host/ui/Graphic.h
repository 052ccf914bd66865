// The base of visible UI elements (images, texts): a colour and whether it catches the pointer.
// Tweens fade `color` directly (Tween::ToColor(graphic, &Graphic::color, ...)).
#pragma once

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace host {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void SetColor(Color c) { color = c; }
    Color GetColor() const { return color; }
    void SetAlpha(float a) { color.a = a; }
    RectTransform* rectTransform() const;

    MECH_FIELDS(Graphic, Component, MECH_FIELD(color), MECH_FIELD(raycastTarget))
};

}  // namespace host
