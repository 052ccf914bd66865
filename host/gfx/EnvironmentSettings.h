// A scene's environment look, copied into the world's RenderSettings when the object becomes
// active: fog, ambient light and the environment skybox.
#pragma once

#include "host/core/Component.h"
#include "host/gfx/RenderSettings.h"

namespace host {

class EnvironmentSettings : public Component, public EnvironmentLook {
public:
    void Apply(RenderSettings& settings) const;
    void OnEnabled() override;

    MECH_FIELDS(EnvironmentSettings, Component, MECH_FIELD(fog), MECH_FIELD(fogMode), MECH_FIELD(fogColor),
                MECH_FIELD(fogDensity), MECH_FIELD(fogStartDistance), MECH_FIELD(fogEndDistance),
                MECH_FIELD(ambientSkyColor), MECH_FIELD(ambientGroundColor), MECH_FIELD(ambientIntensity),
                MECH_FIELD(skybox))
};

}  // namespace host
