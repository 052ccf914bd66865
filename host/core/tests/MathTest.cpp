#include <gtest/gtest.h>

#include "host/core/Math.h"
#include "host/core/Random.h"

using namespace host;

TEST(Math, EulerAppliesZThenXThenY) {
    // Rotating +Z by yaw 90 gives +X; pitch 90 turns +Z down to -Y (left-handed, Y up).
    EXPECT_TRUE(ApproxEqual(Quat::Euler(0, 90, 0) * Vec3::forward(), {1, 0, 0}));
    EXPECT_TRUE(ApproxEqual(Quat::Euler(90, 0, 0) * Vec3::forward(), {0, -1, 0}));
    // Z first: roll 90 moves +X to +Y, then yaw 90 leaves +Y alone.
    EXPECT_TRUE(ApproxEqual(Quat::Euler(0, 90, 90) * Vec3::right(), {0, 1, 0}));
}

TEST(Math, EulerRoundTrips) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 270, 0}, {350, 5, 120}, {0, 180, 0}, {80, 10, 300}};
    for (Vec3 e : cases) {
        Quat q = Quat::Euler(e);
        // Compares rotations instead of angles, because different angle triples can describe the
        // same rotation.
        Quat back = Quat::Euler(q.eulerAngles());
        EXPECT_LT(Quat::Angle(q, back), 0.1f) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_TRUE(ApproxEqual(Quat::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f));
}

TEST(Math, QuarterTurnsReadBackAsWholeDegrees) {
    // What an inspector, a console get or a state dump shows for a rotation set in whole
    // degrees: a normalised quaternion's last bits must not show as 90.00001.
    const Vec3 cases[] = {{0, 90, 0}, {0, 270, 0}, {0, 0, 90}, {0, 90, 90}, {0, 0, 270}};
    for (Vec3 c : cases) {
        Vec3 back = Quat::Euler(c).eulerAngles();
        EXPECT_EQ(back.x, c.x) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(back.y, c.y) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(back.z, c.z) << c.x << " " << c.y << " " << c.z;
    }
}

TEST(Math, LookRotationPointsForwardAtTarget) {
    // Normalized because turning the unit forward vector gives a unit vector again.
    Vec3 dir = Vec3{3, 1, -2}.normalized();
    EXPECT_TRUE(ApproxEqual(Quat::LookRotation(dir) * Vec3::forward(), dir));
    EXPECT_TRUE(ApproxEqual(Quat::LookRotation({0, 0, -1}) * Vec3::forward(), {0, 0, -1}));
}

TEST(Math, MatrixInverseUndoesTRS) {
    // Uneven scale and a turn on all three axes, so a wrong order of the parts in the inverse
    // would show.
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 40, 70), {2, 3, 4});
    Vec3 p{5, -1, 2};
    EXPECT_TRUE(ApproxEqual(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f));
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 5);
        // Both generators must be drawn equally often, or their sequences fall out of step.
        EXPECT_EQ(x, b.Range(0, 5));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 5);
        // Single draws from five values often agree, so one difference in 100 is enough.
        differs |= x != c.Range(0, 5);
    }
    EXPECT_TRUE(differs);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(3, 3), 3);
}
