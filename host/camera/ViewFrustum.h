// The six planes of a camera's view volume, read from its view-projection matrix, for skipping
// objects that cannot be seen and for picking a mesh's detail from its size on screen.
#pragma once

#include "host/core/Math.h"

namespace host {

class ViewFrustum {
public:
    // `viewProj` maps world points to clip space (OpenGL conventions: -w <= x, y, z <= w).
    explicit ViewFrustum(const Mat4& viewProj);

    // False only when the sphere lies wholly outside one of the planes.
    bool Intersects(Vec3 center, float radius) const;

private:
    struct Plane {
        Vec3 normal;  // unit length, pointing inside
        float offset;
    };
    Plane planes_[6];
};

// The radius in pixels of a sphere of `radius` at `depth` along the view direction, for a
// perspective camera with a vertical field of view of `fovDegrees` and a viewport `heightPixels`
// tall. Infinite when the sphere reaches the camera plane.
float ScreenRadius(float radius, float depth, float fovDegrees, int heightPixels);

// The detail level to draw a round mesh with, from its radius on screen: 0 (finest) when large,
// up to `coarsest` when tiny.
int DetailLevel(float screenRadius, int coarsest);

}  // namespace host
