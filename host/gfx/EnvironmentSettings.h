// A scene's environment look, copied into the world's RenderSettings when the object becomes
// active: fog, ambient light and the environment skybox.
#pragma once

#include "host/core/Component.h"
#include "host/gfx/RenderSettings.h"

namespace host {

class EnvironmentSettings : public Component {
public:
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientSkyColor{0.55f, 0.6f, 0.7f, 1};
    Color ambientGroundColor{0.3f, 0.28f, 0.25f, 1};
    float ambientIntensity = 1;
    MaterialRef skybox;

    void Apply(RenderSettings& settings) const;
    void OnEnabled() override;

    MECH_FIELDS(EnvironmentSettings, Component, MECH_FIELD(fog), MECH_FIELD(fogMode), MECH_FIELD(fogColor),
                MECH_FIELD(fogDensity), MECH_FIELD(fogStartDistance), MECH_FIELD(fogEndDistance),
                MECH_FIELD(ambientSkyColor), MECH_FIELD(ambientGroundColor), MECH_FIELD(ambientIntensity),
                MECH_FIELD(skybox))
};

}  // namespace host
