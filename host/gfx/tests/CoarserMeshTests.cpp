// The coarser versions of the round primitives that the renderer draws far away.
#include <gtest/gtest.h>

#include "host/gfx/MeshLibrary.h"

namespace host {
namespace {

TEST(CoarserMeshes, RoundPrimitivesKeepTheirShapeWithFewerTriangles) {
    for (const char* name : {"sphere", "capsule"}) {
        SCOPED_TRACE(name);
        auto fine = MeshLibrary::Get(name);
        ASSERT_NE(fine, nullptr);
        // Starts from the full mesh, so level 1 must already have fewer triangles, and each later
        // level fewer than the one before.
        size_t previous = fine->triangleCount();
        for (int level = 1; level <= MeshLibrary::kCoarserLevels; ++level) {
            auto coarse = MeshLibrary::GetCoarser(name, level);
            ASSERT_NE(coarse, nullptr) << "level " << level;
            EXPECT_EQ(coarse, MeshLibrary::GetCoarser(name, level));  // built once
            EXPECT_LT(coarse->triangleCount(), previous);
            previous = coarse->triangleCount();
            EXPECT_TRUE(ApproxEqual(coarse->boundsMin, fine->boundsMin, 1e-4f));
            EXPECT_TRUE(ApproxEqual(coarse->boundsMax, fine->boundsMax, 1e-4f));
            for (size_t i = 0; i < coarse->indices.size(); i += 3) {
                Vec3 a = coarse->vertices[coarse->indices[i]].position,
                     b = coarse->vertices[coarse->indices[i + 1]].position,
                     c = coarse->vertices[coarse->indices[i + 2]].position;
                Vec3 n = Cross(b - a, c - a);
                // The cross product is twice the triangle's area, so this limit rejects areas
                // under about 5e-7 and keeps the facing check below meaningful.
                ASSERT_GT(n.sqrMagnitude(), 1e-12f) << "triangle " << i / 3 << " has no area";
                // Both shapes are convex around the origin, so a triangle's centre points outward
                // from it. A positive dot product means the winding normal does too.
                ASSERT_GT(Dot(n, (a + b + c) / 3), 0) << "triangle " << i / 3 << " faces inward";
            }
        }
    }
    // A box has no coarser version, and levels outside 1 to kCoarserLevels give null instead of
    // falling back to the full mesh.
    EXPECT_EQ(MeshLibrary::GetCoarser("box", 1), nullptr);
    EXPECT_EQ(MeshLibrary::GetCoarser("sphere", 0), nullptr);
    EXPECT_EQ(MeshLibrary::GetCoarser("sphere", MeshLibrary::kCoarserLevels + 1), nullptr);
}

}  // namespace
}  // namespace host
