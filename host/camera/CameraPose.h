// Where a camera stands and what it sees: position, rotation, field of view.
#pragma once

#include <cmath>
#include <initializer_list>

#include "host/core/Math.h"

namespace host {

struct CameraPose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;

    // False when any part is infinite or not a number.
    bool finite() const {
        for (float v : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w,
                        fieldOfView})
            if (!std::isfinite(v)) return false;
        return true;
    }

    // t = 0 gives a, t = 1 gives b.
    static CameraPose Blend(const CameraPose& a, const CameraPose& b, float t) {
        return {Lerp(a.position, b.position, t), Quat::Slerp(a.rotation, b.rotation, t),
                Lerp(a.fieldOfView, b.fieldOfView, t)};
    }
};

}  // namespace host
