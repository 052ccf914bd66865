/*
 * Computes the axis-aligned box around the vertices in one pass. It starts from the first vertex,
 * not from zero, because a mesh away from the origin would otherwise get too large a box.
 */
#include "host/gfx/Mesh.h"

#include <algorithm>

namespace host {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3{};
        return;
    }
    boundsMin = boundsMax = vertices[0].position;
    for (const MeshVertex& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                     std::min(boundsMin.z, v.position.z)};
        boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                     std::max(boundsMax.z, v.position.z)};
    }
}

}  // namespace host
