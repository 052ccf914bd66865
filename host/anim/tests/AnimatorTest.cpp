/*
 * Runs animators frame by frame in a real world and checks the poses, states and events that come
 * out. The fixture builds a small robot hierarchy and loads its controller from JSON. Tests then
 * set parameters by name, advance the world in steps of 1/60 s, and read back the state name, the
 * part transforms and the events logged by a component beside the animator. State changes and
 * poses show up after a frame has run, while parameter reads reflect a set at once. The last two
 * tests cover the controller data itself: rejected JSON, and a controller put together in code.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "host/anim/Animator.h"
#include "host/core/Log.h"
#include "host/core/World.h"

namespace host {
namespace {

constexpr float kFrame = 1.0f / 60;

// The last transition is a second way from Idle to Run, through an int threshold, so one pair of
// states can be joined by alternative conditions. The transitions that give no duration blend for
// the default 0.15 s, which the waits in the tests have to outlast.
const char* kRobotController = R"({
  "parameters": [
    {"name": "Run", "type": "bool"},
    {"name": "Shoot", "type": "bool"},
    {"name": "Multipler", "type": "float", "default": 1},
    {"name": "Level", "type": "int"},
    {"name": "die", "type": "trigger"}
  ],
  "clips": [
    {"name": "Run", "length": 0.5, "tracks": [
      {"part": "Body", "kind": "sine", "position": [0, 0.1, 0], "frequency": 2}]},
    {"name": "Aim", "tracks": [
      {"part": "Body/ArmL", "kind": "pose", "rotation": [-90, 0, 0]},
      {"part": "Body/ArmR", "kind": "pose", "rotation": [-90, 0, 0]}]},
    {"name": "Fall", "length": 0.5, "loop": false, "tracks": [
      {"part": "Body", "kind": "keys", "keys": [{"time": 0}, {"time": 0.5, "rotation": [90, 0, 0], "position": [0, -0.5, 0]}]}]}
  ],
  "states": [
    {"name": "Idle"},
    {"name": "Run", "clip": "Run", "speedParameter": "Multipler"},
    {"name": "Shoot", "clip": "Aim", "events": [{"time": 0.5, "name": "Fire"}]},
    {"name": "Dead", "clip": "Fall"}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "any", "to": "Dead", "duration": 0, "conditions": [{"parameter": "die", "mode": "if"}]},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "mode": "if"}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "mode": "ifNot"}]},
    {"from": "Idle", "to": "Shoot", "duration": 0.1, "conditions": [{"parameter": "Shoot", "mode": "if"}]},
    {"from": "Shoot", "to": "Idle", "conditions": [{"parameter": "Shoot", "mode": "ifNot"}]},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Level", "mode": "greater", "threshold": 2}]}
  ]
})";

class EventLog : public Component {
public:
    std::vector<std::string> names;
    // Stores an owned string, because the view handed in need not outlive the call.
    void OnAnimationEvent(std::string_view name) override { names.emplace_back(name); }
};

// Object names must match the part paths in the controller, which are relative to the animator's
// object: "Body/ArmL" is ArmL under Body under Robot. Body rests at y = 1, not 0, so that a clip
// overwriting the rest place instead of adding to it would show.
class AnimatorFixture : public ::testing::Test {
protected:
    World world;
    GameObject* robot = nullptr;
    GameObject* body = nullptr;
    GameObject* armL = nullptr;
    Animator* anim = nullptr;
    EventLog* events = nullptr;
    void SetUp() override {
        robot = &world.CreateObject("Robot");
        body = &world.CreateObject("Body", robot);
        body->transform().SetLocalPosition({0, 1, 0});
        armL = &world.CreateObject("ArmL", body);
        world.CreateObject("ArmR", body);
        anim = robot->AddComponent<Animator>();
        anim->SetController(AnimatorController::FromJson(nlohmann::json::parse(kRobotController)));
        events = robot->AddComponent<EventLog>();
    }
    void Run(float seconds) {
        // The small margin absorbs rounding in the summed t. Run(0.2f) gives 12 frames; without
        // it, a sum landing just under 0.2 would add a thirteenth.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.Frame(kFrame);
    }
};

TEST_F(AnimatorFixture, ParametersByNameInTheControllersOrder) {
    ASSERT_EQ(anim->parameterCount(), 5);
    std::vector<std::string> names;
    for (const auto& p : anim->parameters()) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Run", "Shoot", "Multipler", "Level", "die"}));
    EXPECT_FLOAT_EQ(anim->GetFloat("Multipler"), 1);  // default
    anim->SetBool("Run", true);
    anim->SetFloat("Multipler", 2.5f);
    anim->SetInteger("Level", 3);
    EXPECT_TRUE(anim->GetBool("Run"));
    EXPECT_FLOAT_EQ(anim->GetFloat("Multipler"), 2.5f);
    EXPECT_EQ(anim->GetInteger("Level"), 3);
    // Unknown names and wrong types change nothing and say nothing.
    LogCapture log;
    anim->SetBool("Jump", true);
    anim->SetFloat("Run", 3);
    anim->SetInteger("Multipler", 7);
    EXPECT_FALSE(anim->GetBool("Jump"));
    EXPECT_TRUE(anim->GetBool("Run"));
    EXPECT_FLOAT_EQ(anim->GetFloat("Multipler"), 2.5f);
    EXPECT_TRUE(log.lines().empty());
    // Clearing every parameter by name, as bools, as the game does.
    for (const auto& p : anim->parameters()) anim->SetBool(p.name, false);
    EXPECT_FALSE(anim->GetBool("Run"));
    // Level is an int, so clearing it as a bool is a wrong-type write and leaves the 3 in place.
    EXPECT_EQ(anim->GetInteger("Level"), 3);
}

TEST_F(AnimatorFixture, ConditionsDriveTheStatesAndBlendThePose) {
    world.Frame(kFrame);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetBool("Shoot", true);
    world.Frame(kFrame);
    // The name is already the target's on the first frame of the blend, not once the blend ends.
    EXPECT_EQ(anim->currentStateName(), "Shoot");
    EXPECT_TRUE(anim->inTransition());
    // Part way through the 0.1 s blend the arm is part way up.
    float partial = Quat::Angle(armL->transform().localRotation(), Quat::identity());
    // One frame is a sixth of the 0.1 s blend, about 15 degrees of 90 if it runs linearly. The
    // wide bounds leave the exact curve open.
    EXPECT_GT(partial, 5.0f);
    EXPECT_LT(partial, 85.0f);
    Run(0.2f);
    EXPECT_FALSE(anim->inTransition());
    EXPECT_NEAR(Quat::Angle(armL->transform().localRotation(), Quat::identity()), 90.0f, 0.5f);
    anim->SetBool("Shoot", false);
    Run(0.5f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_NEAR(Quat::Angle(armL->transform().localRotation(), Quat::identity()), 0.0f, 0.5f);
    // Level 3 passes "greater than 2" while the bool Run is still false. The way back from Run to
    // Idle is therefore already open, so the state is checked after exactly one frame.
    anim->SetInteger("Level", 3);
    world.Frame(kFrame);
    EXPECT_EQ(anim->currentStateName(), "Run");
}

TEST_F(AnimatorFixture, RunBobsTheBodyAroundItsRestPlace) {
    anim->SetBool("Run", true);
    // Lets the 0.15 s blend from Idle finish, so that only the full-strength bob is measured.
    Run(0.3f);
    float lo = 10, hi = -10;
    // 60 frames are one second, two whole passes of the 0.5 s clip, so both extremes are met.
    for (int i = 0; i < 60; ++i) {
        world.Frame(kFrame);
        float y = body->transform().localPosition().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    // Rest height 1 plus or minus the track's 0.1; the tolerance allows for peaks that fall
    // between frames.
    EXPECT_NEAR(hi, 1.1f, 0.01f);
    EXPECT_NEAR(lo, 0.9f, 0.01f);
    anim->SetBool("Run", false);
    Run(0.5f);
    EXPECT_NEAR(body->transform().localPosition().y, 1.0f, 1e-4f);
}

TEST_F(AnimatorFixture, SpeedParameterScalesTheClip) {
    anim->SetBool("Run", true);
    anim->SetFloat("Multipler", 0.5f);
    Run(1.0f);
    // A frame adds about 0.017 here, so the tolerance is about three frames. A time wrapped back
    // to 0 at the end of the cycle would fail.
    EXPECT_NEAR(anim->normalizedTime(), 1.0f, 0.05f);  // 1 s at half speed of a 0.5 s clip
}

TEST_F(AnimatorFixture, TriggerFiresOnceAndIsConsumed) {
    anim->SetTrigger("die");
    EXPECT_TRUE(anim->GetBool("die"));
    world.Frame(kFrame);
    // One frame is enough because this transition starts from any state and has a duration of 0.
    EXPECT_EQ(anim->currentStateName(), "Dead");
    EXPECT_FALSE(anim->GetBool("die"));
    Run(1.0f);
    // The one-shot fall holds its last key.
    EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(body->transform().localRotation(), Quat::identity()), 90.0f, 0.5f);
    anim->SetTrigger("die");
    // No frame runs between setting and resetting, so it is the reset that clears the trigger, not
    // a transition.
    anim->ResetTrigger("die");
    EXPECT_FALSE(anim->GetBool("die"));
}

TEST_F(AnimatorFixture, EventsFireAtTheirPointOfEachCycleWhileTheStatePlays) {
    anim->SetBool("Shoot", true);
    // Crossings come at 0.5, 1.5 and 2.5 cycles; the next would be at 3.5.
    Run(3.2f);  // Aim is a 1 s loop with "Fire" at its middle
    EXPECT_EQ(events->names, (std::vector<std::string>{"Fire", "Fire", "Fire"}));
    anim->SetEnabled(false);
    // Had time kept running while disabled, it would have passed 3.5 and logged a fourth event.
    Run(1.0f);
    EXPECT_EQ(events->names.size(), 3u);  // a disabled animator sends nothing
    anim->SetEnabled(true);
    anim->SetBool("Shoot", false);
    Run(2.0f);
    EXPECT_EQ(events->names.size(), 3u);  // not after leaving the state
}

TEST_F(AnimatorFixture, DisabledAnimatorHoldsItsPose) {
    anim->SetBool("Run", true);
    Run(0.4f);
    anim->SetEnabled(false);
    Vec3 held = body->transform().localPosition();
    Run(0.3f);
    // Compared exactly, without a tolerance: a disabled animator must not move the part at all.
    EXPECT_EQ(body->transform().localPosition(), held);
    anim->SetBool("Run", false);
    // Parameters can still be written while the animator is disabled.
    EXPECT_FALSE(anim->GetBool("Run"));
}

TEST_F(AnimatorFixture, ControllerIsAFieldCopiedWithTheObject) {
    GameObject& copy = world.Instantiate(*robot);
    auto* a = copy.GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    // Compares pointers: the copy shares the controller object itself.
    EXPECT_EQ(a->controller, anim->controller);
    a->SetBool("Run", true);
    EXPECT_FALSE(anim->GetBool("Run"));  // parameters are each animator's own
    // The JSON form reads back to the same controller.
    Json j = anim->controller->ToJson();
    auto again = AnimatorController::FromJson(j);
    // Compares the JSON forms, since reading back creates a separate controller object.
    EXPECT_EQ(again->ToJson(), j);
}

TEST(AnimatorControllerJson, BrokenDescriptionsSayWhere) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is a fragment to be found in the error text, mostly the path of the bad entry.
    // 1e39 is a valid JSON number but exceeds the float maximum of about 3.4e38, and 1e10 exceeds
    // the int maximum of 2147483647.
    const Case cases[] = {
        {R"({"states": []})", "needs at least one state"},
        {R"({"parameters": [{"name": "Run", "type": "boolean"}], "states": [{"name": "A"}]})",
         "parameters[0].type"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
         "transitions[0].to: unknown state \"B\""},
        {R"({"states": [{"name": "A", "clip": "Walk"}]})", "states[0].clip"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "X", "mode": "if"}]}]})",
         "unknown parameter \"X\""},
        {R"({"clips": [{"name": "C", "tracks": [{"part": "Body", "kind": "wiggle"}]}], "states": [{"name": "A"}]})",
         "clips[0].tracks[0].kind"},
        {R"([1, 2])", "must be a JSON object"},
        {R"({"clips": [{"name": "C", "length": 1e39}], "states": [{"name": "A"}]})",
         "clips[0].length: must be a number within float range"},
        {R"({"clips": [{"name": "C", "tracks": [{"part": "Body", "kind": "pose", "position": [0, 1e39, 0]}]}],
             "states": [{"name": "A"}]})",
         "clips[0].tracks[0].position: must be a number within float range"},
        {R"({"parameters": [{"name": "N", "type": "int", "default": 1e10}], "states": [{"name": "A"}]})",
         "parameters[0].default: must be an integer within int range"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::FromJson(nlohmann::json::parse(c.json));
            // Records the failure without stopping, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AnimatorControllerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorControllerBuilder, BuildsTheSameMachineInCode) {
    AnimationClip bob;
    bob.name = "Bob";
    PartTrack t;
    t.part = "Body";
    t.kind = PartTrack::Kind::Sine;
    t.pose.position = {0, 0.2f, 0};
    bob.tracks.push_back(t);
    // Event, If and IfNot apply to the state or transition added last, so the order of the chain
    // matters: "Step" belongs to Walk.
    auto c = AnimatorController::Builder()
                 .Bool("robotwalk")
                 .Clip(bob)
                 .State("Idle")
                 .State("Walk", "Bob")
                 .Event(0.25f, "Step")
                 .Transition("Idle", "Walk")
                 .If("robotwalk")
                 .Transition("Walk", "Idle")
                 .IfNot("robotwalk")
                 .Build();
    ASSERT_EQ(c->states.size(), 2u);
    ASSERT_EQ(c->transitions.size(), 2u);
    EXPECT_EQ(c->parts, std::vector<std::string>{"Body"});
    World world;
    GameObject& o = world.CreateObject("Robot");
    world.CreateObject("Body", &o);
    auto* a = o.AddComponent<Animator>();
    auto* log = o.AddComponent<EventLog>();
    a->SetController(c);
    a->SetBool("robotwalk", true);
    // About one second, enough to cross "Step" at a quarter of the cycle once but not to reach it
    // again at 1.25.
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    EXPECT_EQ(a->currentStateName(), "Walk");
    EXPECT_EQ(log->names, std::vector<std::string>{"Step"});
    EXPECT_THROW(AnimatorController::Builder().State("A").Transition("A", "B").Build(),
                 AnimatorControllerError);
}

}  // namespace
}  // namespace host
