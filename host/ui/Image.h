// A filled rectangle of one colour (panels, bars, icons), optionally with rounded corners.
// `fillAmount` below 1 fills only that fraction of the rectangle from the left.
#pragma once

#include "host/ui/Graphic.h"

namespace host {

class Image : public Graphic {
public:
    float cornerRadius = 0;  // canvas units
    float fillAmount = 1;

    MECH_FIELDS(Image, Graphic, MECH_FIELD(cornerRadius), MECH_FIELD(fillAmount))
};

}  // namespace host
