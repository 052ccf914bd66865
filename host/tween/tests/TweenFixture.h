// A world with frames of exact binary length, for tween tests.
#pragma once

#include <gtest/gtest.h>

#include "host/core/World.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tween.h"
#include "host/tween/Tweens.h"

namespace tweentest {

// Frames of 1/8 s: sums of them are exact, so timing checks need no slack.
inline constexpr float kStep = 0.125f;

class TweenFixture : public ::testing::Test {
protected:
    host::World world;

    host::GameObject& Make(const char* name = "obj", host::Vec3 pos = {}) {
        host::GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(pos);
        return o;
    }
    void Frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
};

class Owner : public host::Component {};

inline void ExpectNear(host::Vec3 a, host::Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

inline float AngleBetween(host::Quat a, host::Quat b) {
    return host::Quat::Angle(a, b);
}

}  // namespace tweentest
