// How the renderer reads a material asset: unlit, transparent or skybox by its shader name,
// the emission as drawn ("_UseEmission" switches it), and a skybox's gradient colours.
#pragma once

#include "host/core/Math.h"
#include "host/scene/Material.h"

namespace host {

struct MaterialLook {
    // Shader names: "Standard" (lit), "Unlit", "Transparent" (lit, blended), "Skybox/Gradient".
    static bool IsUnlit(const Material& m);
    static bool IsTransparent(const Material& m);
    static bool IsSkybox(const Material& m);
    // The emission colour, or black when "_UseEmission" is set to 0 or below 0.5.
    static Color Emission(const Material& m);
    // A skybox's colour overhead (`color`) and at the horizon and below (`emission`, or a paler
    // `color` when the emission is black).
    static void SkyColors(const Material& m, Color& top, Color& horizon);
};

}  // namespace host
