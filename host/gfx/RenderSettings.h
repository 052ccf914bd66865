// The look of the world's environment: fog (off, linear, exponential, exponential squared),
// the ambient light and the environment skybox. One per world; game code sets it directly,
// scenes through an EnvironmentSettings component.
#pragma once

#include "host/core/EnumNames.h"
#include "host/core/Math.h"
#include "host/core/World.h"
#include "host/scene/Asset.h"
#include "host/scene/Material.h"

namespace host {

enum class FogMode : int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
MECH_ENUM_NAMES(FogMode, Linear, Exponential, ExponentialSquared)

// The values of an environment look, shared by the world's settings and the scene component.
struct EnvironmentLook {
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    // Ambient light from the sky above and the ground below (a hemisphere).
    Color ambientSkyColor{0.55f, 0.6f, 0.7f, 1};
    Color ambientGroundColor{0.3f, 0.28f, 0.25f, 1};
    float ambientIntensity = 1;
    // The environment's sky; cameras that clear with a skybox and have none of their own draw it.
    MaterialRef skybox;
};

class RenderSettings : public WorldExtension, public EnvironmentLook {
public:
    explicit RenderSettings(World&) {}
    static RenderSettings& Of(World& world) { return world.Extension<RenderSettings>(); }
    static RenderSettings& Current() { return Of(World::Current()); }

    // How much fog covers a point `distance` metres from the camera, 0 to 1.
    float FogFactor(float distance) const;
};

}  // namespace host
