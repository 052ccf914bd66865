#include "host/camera/ViewFrustum.h"

#include <array>
#include <cmath>
#include <limits>

namespace host {

ViewFrustum::ViewFrustum(const Mat4& viewProj) {
    // Row r of the column-major matrix; a plane is the w row plus or minus an axis row.
    auto row = [&](int r) {
        return std::array<float, 4>{viewProj.m[r], viewProj.m[4 + r], viewProj.m[8 + r], viewProj.m[12 + r]};
    };
    const std::array<float, 4> w = row(3);
    int i = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const std::array<float, 4> a = row(axis);
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
            float d = w[3] + sign * a[3];
            float len = n.magnitude();
            if (len < 1e-12f) len = 1;  // a degenerate matrix: keep the plane, never cull by it
            planes_[i++] = {n / len, d / len};
        }
    }
}

bool ViewFrustum::Intersects(Vec3 center, float radius) const {
    for (const Plane& p : planes_)
        if (Dot(p.normal, center) + p.offset < -radius) return false;
    return true;
}

float ScreenRadius(float radius, float depth, float fovDegrees, int heightPixels) {
    if (depth <= radius) return std::numeric_limits<float>::infinity();
    float pixelsPerUnit = 0.5f * float(heightPixels) / std::tan(fovDegrees * kDeg2Rad * 0.5f);
    return radius * pixelsPerUnit / depth;
}

int DetailLevel(float screenRadius, int coarsest) {
    // The silhouette of the finest round primitives stays within a pixel of a true circle up
    // to about 60 px; the coarser ones (about half and a third of the segments) up to these.
    int level = screenRadius > 24 ? 0 : screenRadius > 10 ? 1 : 2;
    return level < coarsest ? level : coarsest;
}

}  // namespace host
