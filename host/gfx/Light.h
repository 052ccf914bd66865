// A light. The renderer uses the first active directional light: it shines along the object's
// forward axis with a colour and intensity; the rest of the light is the ambient term.
#pragma once

#include "host/core/Component.h"
#include "host/core/EnumNames.h"
#include "host/core/Math.h"

namespace host {

enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2 };
MECH_ENUM_NAMES(LightType, Spot, Directional, Point)

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    bool shadows = true;

    void SetColor(Color c) { color = c; }

    MECH_FIELDS(Light, Component, MECH_FIELD(type), MECH_FIELD(color), MECH_FIELD(intensity),
                MECH_FIELD(shadows))
};

}  // namespace host
