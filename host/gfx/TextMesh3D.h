// A text in the world (the price on a zone, "MAX"): drawn at the object, facing the camera,
// scaled by the object's scale; `fontSize` is the height of a line in metres at scale 1.
#pragma once

#include <string>

#include "host/core/Component.h"
#include "host/core/EnumNames.h"
#include "host/core/Math.h"

namespace host {

enum class TextAlignment3D : int32_t { Left = 0, Center = 1, Right = 2 };
MECH_ENUM_NAMES(TextAlignment3D, Left, Center, Right)

class TextMesh3D : public Component {
public:
    std::string text;
    Color color = Color::white();
    float fontSize = 1;
    TextAlignment3D alignment = TextAlignment3D::Center;
    // Off: the text lies in the object's XY plane, read from the object's -Z side.
    bool faceCamera = true;

    void SetText(std::string t) { text = std::move(t); }
    void SetColor(Color c) { color = c; }

    MECH_FIELDS(TextMesh3D, Component, MECH_FIELD(text), MECH_FIELD(color), MECH_FIELD(fontSize),
                MECH_FIELD(alignment), MECH_FIELD(faceCamera))
};

}  // namespace host
