/*
 * Turns a distance from the camera into a fog share, with one curve per fog mode.
 */
#include "host/gfx/RenderSettings.h"

#include <cmath>

namespace host {

float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 0;
    switch (fogMode) {
        case FogMode::Linear: {
            float span = fogEndDistance - fogStartDistance;
            // With no span to ramp over the division below would fail, so the fog becomes a hard
            // step at the end distance.
            if (span <= 1e-6f) return distance >= fogEndDistance ? 1.0f : 0.0f;
            return Clamp01((distance - fogStartDistance) / span);
        }
        case FogMode::Exponential:
            return Clamp01(1 - std::exp(-fogDensity * distance));
        case FogMode::ExponentialSquared: {
            float d = fogDensity * distance;
            return Clamp01(1 - std::exp(-d * d));
        }
    }
    return 0;
}

}  // namespace host
