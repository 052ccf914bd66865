/*
 * Resolves the name on each call, so a changed name takes effect.
 */
#include "host/gfx/MeshFilter.h"

#include "host/gfx/MeshLibrary.h"

namespace host {

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() const {
    return MeshLibrary::Get(mesh);
}

}  // namespace host
