#include "host/gfx/MaterialLook.h"

namespace host {

bool MaterialLook::IsUnlit(const Material& m) { return m.shader.find("Unlit") != std::string::npos; }

bool MaterialLook::IsTransparent(const Material& m) {
    return m.color.a < 0.999f || m.shader.find("Transparent") != std::string::npos ||
           m.shader.find("Fade") != std::string::npos;
}

bool MaterialLook::IsSkybox(const Material& m) { return m.shader.rfind("Skybox", 0) == 0; }

Color MaterialLook::Emission(const Material& m) {
    auto it = m.floats.find("_UseEmission");
    if (it != m.floats.end() && it->second < 0.5f) return Color::black();
    return {m.emission.r, m.emission.g, m.emission.b, 1};
}

void MaterialLook::SkyColors(const Material& m, Color& top, Color& horizon) {
    top = m.color;
    horizon = IsSkybox(m) ? m.emission : m.color;
}

}  // namespace host
