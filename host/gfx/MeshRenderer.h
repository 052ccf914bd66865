// Draws the object's MeshFilter mesh with a material. `sharedMaterial` may be shared with other
// renderers; material() gives this renderer its own copy on first use, so changing it (colour,
// "_UseEmission") touches this object only.
#pragma once

#include "host/core/Component.h"
#include "host/scene/Asset.h"
#include "host/scene/Material.h"

namespace host {

class MeshRenderer : public Component {
public:
    MaterialRef sharedMaterial;
    bool castShadows = true;

    // This renderer's own material: a copy of the shared one (or a new white one) made on first use.
    Material& material();
    void SetSharedMaterial(MaterialRef m) { sharedMaterial = std::move(m); }
    // What is drawn (nullptr: the default white material).
    const Material* drawnMaterial() const { return sharedMaterial.get(); }
    bool hasInstance() const { return instance_ && instance_ == sharedMaterial.ptr; }

    MECH_FIELDS(MeshRenderer, Component, MECH_FIELD(sharedMaterial), MECH_FIELD(castShadows))

private:
    std::shared_ptr<Material> instance_;
};

}  // namespace host
