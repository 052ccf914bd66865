#include "host/gfx/EnvironmentSettings.h"

namespace host {

void EnvironmentSettings::Apply(RenderSettings& s) const {
    s.fog = fog;
    s.fogMode = fogMode;
    s.fogColor = fogColor;
    s.fogDensity = fogDensity;
    s.fogStartDistance = fogStartDistance;
    s.fogEndDistance = fogEndDistance;
    s.ambientSkyColor = ambientSkyColor;
    s.ambientGroundColor = ambientGroundColor;
    s.ambientIntensity = ambientIntensity;
    s.skybox = skybox;
}

void EnvironmentSettings::OnEnabled() {
    Apply(RenderSettings::Current());
}

}  // namespace host
