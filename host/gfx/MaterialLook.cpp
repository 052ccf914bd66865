/*
 * Derives drawing decisions from a material's shader name, colours and float table on each call
 * and stores nothing. The name tests are case-sensitive and independent of each other, so one
 * material can be both unlit and transparent.
 */
#include "host/gfx/MaterialLook.h"

namespace host {

bool MaterialLook::IsUnlit(const Material& m) {
    return m.shader.find("Unlit") != std::string::npos;
}

bool MaterialLook::IsTransparent(const Material& m) {
    return m.color.a < 0.999f || m.shader.find("Transparent") != std::string::npos ||
           m.shader.find("Fade") != std::string::npos;
}

bool MaterialLook::IsSkybox(const Material& m) {
    return m.shader.rfind("Skybox", 0) == 0;
}

Color MaterialLook::Emission(const Material& m) {
    auto it = m.floats.find("_UseEmission");
    // A missing entry leaves the emission on, and so does exactly 0.5.
    if (it != m.floats.end() && it->second < 0.5f) return Color::black();
    return {m.emission.r, m.emission.g, m.emission.b, 1};
}

void MaterialLook::SkyColors(const Material& m, Color& top, Color& horizon) {
    top = m.color;
    bool hasHorizon = m.emission.r > 0 || m.emission.g > 0 || m.emission.b > 0;
    // A sky of one colour fades to a paler version of it at the horizon.
    horizon = IsSkybox(m) && hasHorizon ? m.emission : Lerp(m.color, Color::white(), 0.55f);
}

}  // namespace host
