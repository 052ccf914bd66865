#include "host/gfx/MeshRenderer.h"

namespace host {

Material& MeshRenderer::material() {
    if (!hasInstance()) {
        instance_ =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        sharedMaterial.ptr = instance_;  // the path stays: the copy came from that asset
    }
    return *instance_;
}

}  // namespace host
