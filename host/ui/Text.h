// A UI text: the string, its size in canvas units, where it sits in its rectangle.
#pragma once

#include <string>

#include "host/core/EnumNames.h"
#include "host/ui/Graphic.h"

namespace host {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
MECH_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                LowerLeft, LowerCenter, LowerRight)

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 24;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    void SetText(std::string t) { text = std::move(t); }

    MECH_FIELDS(Text, Graphic, MECH_FIELD(text), MECH_FIELD(fontSize), MECH_FIELD(alignment))
};

}  // namespace host
