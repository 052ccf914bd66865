/*
 * Registers each component type through its own explicit template call. The full class headers are
 * therefore needed only here, and GfxComponents.h can be included without pulling any of them in.
 */
#include "host/gfx/GfxComponents.h"

#include "host/gfx/EnvironmentSettings.h"
#include "host/gfx/Light.h"
#include "host/gfx/MeshFilter.h"
#include "host/gfx/MeshRenderer.h"
#include "host/gfx/ParticleSystem.h"
#include "host/gfx/SkinnedMeshRenderer.h"
#include "host/gfx/TextMesh3D.h"

namespace host {

void RegisterGfxComponents() {
    ComponentRegistry::Register<MeshFilter>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SkinnedMeshRenderer>();
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<TextMesh3D>();
    ComponentRegistry::Register<EnvironmentSettings>();
}

}  // namespace host
