// Triangle mesh data on the CPU: positions, normals and indices, with its bounds. Triangles are
// wound so that Cross(b - a, c - a) points out of the surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Math.h"

namespace host {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct Mesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    Vec3 boundsMin, boundsMax;

    void RecalculateBounds();
    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace host
