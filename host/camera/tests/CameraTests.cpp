/*
 * Drives a World frame by frame and checks which virtual camera CameraBrain makes live and where
 * the real camera ends up while blending, following and losing targets. The brain tests share a
 * fixture whose two equal-priority cameras stand 10 apart on x, so the real camera's x shows how
 * far a blend has come. Changes made between frames take effect in the next `world.Frame`, where
 * the brain picks a camera and moves the view. The last test needs no brain: it checks a Camera's
 * projection to the screen and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/camera/Camera.h"
#include "host/camera/CameraBrain.h"
#include "host/camera/VirtualCamera.h"
#include "host/core/World.h"
#include "host/gfx/Screen.h"

namespace host {
namespace {

constexpr float kDt = 0.02f;

class BrainTest : public ::testing::Test {
protected:
    // B is switched off before the first frame, so that frame makes A live, and as the first
    // choice it cuts instead of blending. Switching B on later gives it the newer `liveSince`,
    // which wins the tie at priority 10.
    void SetUp() override {
        GameObject& cam = world.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = cam.AddComponent<Camera>();
        brain = cam.AddComponent<CameraBrain>();
        a = MakeVcam("A", {0, 0, 0}, 10);
        b = MakeVcam("B", {10, 0, 0}, 10);
        b->gameObject().SetActive(false);
        world.Frame(kDt);
    }
    VirtualCamera* MakeVcam(const char* name, Vec3 at, int priority) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        auto* v = o.AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }
    void Run(float seconds) {
        // The small margin keeps rounding in the summed `t` from adding a frame: `Run(0.5f)` is 25
        // frames and `Run(kDt)` exactly one.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) world.Frame(kDt);
    }
    float X() const { return camera->transform().position().x; }

    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
};

TEST_F(BrainTest, BlendsToTheCameraSwitchedOnAndBackWhenItIsSwitchedOff) {
    EXPECT_EQ(brain->liveCamera(), a);
    EXPECT_NEAR(X(), 0, 1e-4f);
    b->gameObject().SetActive(true);
    Run(0.5f);
    EXPECT_EQ(brain->liveCamera(), b);
    EXPECT_TRUE(brain->isBlending());
    // Half of the default 1 s blend gives t = 0.5 and an eased weight of 0.25 * (3 - 1) = 0.5, so
    // x is near 5; the bounds leave room around that.
    EXPECT_GT(X(), 2);
    EXPECT_LT(X(), 8);
    Run(0.6f);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(X(), 10, 1e-3f);
    b->SetEnabled(false);  // the component's flag switches it as the object's does
    Run(1.1f);
    EXPECT_EQ(brain->liveCamera(), a);
    EXPECT_NEAR(X(), 0, 1e-3f);
}

TEST_F(BrainTest, BlendTimeIsConfigurableAndCutIsImmediate) {
    brain->blendTime = 2;
    b->gameObject().SetActive(true);
    Run(1.1f);
    EXPECT_TRUE(brain->isBlending());
    // 1.1 s + 1.0 s passes the 2 s blend, whereas the default of 1 s would have ended before the
    // check above.
    Run(1.0f);
    EXPECT_NEAR(X(), 10, 1e-3f);
    brain->blendStyle = CameraBlendStyle::Cut;
    b->gameObject().SetActive(false);
    Run(kDt);
    EXPECT_NEAR(X(), 0, 1e-4f);
}

TEST_F(BrainTest, SwitchingMidBlendStartsFromTheHalfWayView) {
    b->gameObject().SetActive(true);
    Run(0.5f);
    float halfway = X();
    b->gameObject().SetActive(false);
    // One frame into the new blend t = 0.02 and the eased weight is about 0.0012, so the view
    // moves only some 0.006 from the half-way point.
    world.Frame(kDt);
    // No jump: the view starts back from where it was.
    EXPECT_NEAR(X(), halfway, 0.2f);
    Run(1.0f);
    EXPECT_NEAR(X(), 0, 1e-3f);
}

TEST_F(BrainTest, HigherPriorityWinsOverLaterSwitch) {
    a->priority = 20;
    b->gameObject().SetActive(true);
    Run(1.1f);
    EXPECT_EQ(brain->liveCamera(), a);
    EXPECT_NEAR(X(), 0, 1e-4f);
    // C appears while A still has priority 20, and A drops to 0 before another frame runs, so the
    // next choice is between B and C.
    VirtualCamera* c = MakeVcam("C", {0, 0, 5}, 10);
    (void)c;
    a->priority = 0;  // now B and C tie: C was switched on last
    Run(1.1f);
    EXPECT_EQ(brain->liveCamera(), c);
}

TEST_F(BrainTest, FollowsItsTargetAndHoldsThePoseWhenTheTargetIsGone) {
    GameObject& target = world.CreateObject("Target");
    target.transform().SetPosition({3, 0, 3});
    b->follow = target.ref();
    b->followOffset = {0, 5, -5};
    b->lookAt = target.ref();
    b->gameObject().SetActive(true);
    Run(1.1f);
    // The target at (3, 0, 3) plus the offset (0, 5, -5) gives (3, 5, -2), checked once the 1 s
    // blend is over.
    EXPECT_TRUE(ApproxEqual(camera->transform().position(), {3, 5, -2}, 1e-3f));
    target.transform().SetPosition({6, 0, 3});
    // One frame is enough: virtual cameras update at execution order 30000 and the brain at 30001,
    // so the brain reads the pose of the same frame.
    Run(kDt);
    EXPECT_TRUE(ApproxEqual(camera->transform().position(), {6, 5, -2}, 1e-3f));
    Vec3 fwd = camera->transform().forward();
    // From (6, 5, -2) to the target at (6, 0, 3) is (0, -5, 5).
    EXPECT_TRUE(ApproxEqual(fwd, Vec3{0, -5, 5}.normalized(), 1e-3f));
    world.Destroy(target);
    Run(0.2f);
    EXPECT_TRUE(ApproxEqual(camera->transform().position(), {6, 5, -2}, 1e-3f));
    EXPECT_TRUE(ApproxEqual(camera->transform().forward(), fwd, 1e-3f));
}

// A target thrown out of range gives a view that is no place: the camera keeps its last good pose
// instead of turning NaN for the rest of the run, and follows again once the target is back.
TEST_F(BrainTest, AViewThatIsNotAPlaceIsSkippedAndTheCameraRecovers) {
    GameObject& target = world.CreateObject("Target");
    target.transform().SetPosition({3, 0, 3});
    b->follow = target.ref();
    b->followOffset = {0, 5, -5};
    b->gameObject().SetActive(true);
    Run(0.5f);  // mid-blend
    const float inf = std::numeric_limits<float>::infinity();
    for (Vec3 far : {Vec3{inf, 0, 0}, Vec3{std::nanf(""), 0, 0}, Vec3{0, -inf, inf}}) {
        const Vec3 before = camera->transform().position();
        target.transform().SetPosition(far);
        Run(0.2f);
        const Vec3 now = camera->transform().position();
        EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z)) << far.x;
        // Exact equality holds even in mid-blend, because `Step` returns on a target that is not
        // finite before it advances the blend time or moves the camera.
        EXPECT_EQ(now, before) << far.x;
    }
    target.transform().SetPosition({6, 0, 3});
    // The blend resumes from about 0.5 s, where the bad poses stopped it, so 1.1 s finishes it.
    Run(1.1f);
    EXPECT_TRUE(ApproxEqual(camera->transform().position(), {6, 5, -2}, 1e-3f));
}

TEST_F(BrainTest, DestroyedLiveCameraHandsBackToTheNext) {
    b->gameObject().SetActive(true);
    Run(1.1f);
    world.Destroy(b->gameObject());
    // The brain still counts as having had a live camera, so the change to A blends over 1 s
    // instead of cutting.
    Run(1.2f);
    EXPECT_EQ(brain->liveCamera(), a);
    EXPECT_NEAR(X(), 0, 1e-3f);
}

TEST(Camera, ProjectsToTheScreenAndBack) {
    Screen::SetSize(540, 960);
    World world;
    GameObject& o = world.CreateObject("Cam");
    auto* cam = o.AddComponent<Camera>();
    o.transform().SetPosition({1, 2, 3});
    // A point straight ahead lands in the middle of the 540 x 960 screen, with z the distance
    // along the view: 13 - 3 = 10.
    Vec3 ahead = cam->WorldToScreenPoint({1, 2, 13});
    EXPECT_NEAR(ahead.x, 270, 1e-2f);
    EXPECT_NEAR(ahead.y, 480, 1e-2f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // Up and right on the screen are up and right in the world.
    Vec3 upRight = cam->WorldToScreenPoint({2, 3, 13});
    EXPECT_GT(upRight.x, 270);
    EXPECT_GT(upRight.y, 480);
    Ray r = cam->ScreenPointToRay({upRight.x, upRight.y});
    // Dividing by the direction's z moves the hit exactly 10 along z, back to the plane z = 13
    // where the point was, whatever the slant of the ray.
    Vec3 hit = r.origin + r.direction * (10 / r.direction.z);
    EXPECT_TRUE(ApproxEqual(hit, {2, 3, 13}, 1e-3f));
    EXPECT_EQ(Camera::main(), cam);
}

}  // namespace
}  // namespace host
