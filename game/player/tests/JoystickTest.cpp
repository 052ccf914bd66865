/*
 * Feeds queued pointer, key and stick events to a floating joystick and checks its input, its knob
 * and when its ring shows. The fixture builds a fresh world with a canvas, joystick and probe;
 * Touch and DragBy then play a finger, each running whole frames. Because the joystick puts off
 * its first press to the end of the frame, Touch presses twice so that later drags start from a
 * settled touch. Parameterized suites cover drag shapes, ring placement and elements lying under
 * the finger. Window y runs down and screen y runs up, so positions pass through Pointer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/player/FloatingTJoystick.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/gfx/Screen.h"
#include "host/input/Input.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

namespace {

using Game::Helpers::TJoystick::AxisOptions;
using Game::Helpers::TJoystick::FloatingTJoystick;
using host::Vec2;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRadius = 100;  // canvas units

// Records in the tick stage (after the input, before the end of the frame) what the joystick shows.
class Probe : public host::Component {
public:
    host::Ref<FloatingTJoystick> stick;
    bool touching = false;
    bool ringShown = false;
    // Runs between the input and the end of the frame, so it sees a press that took effect at once
    // but not one that was put off.
    void OnTick() override {
        touching = stick->isTouching;
        ringShown = stick->background->gameObject().activeSelf();
    }
    MECH_FIELDS(Probe, host::Component)
};

// A canvas of the whole 540x960 screen at a given scale, a full-screen floating joystick in it
// with a 200-unit ring and its knob.
class JoystickTest : public ::testing::Test {
protected:
    // Tests start at scale 1. One that calls Build again gets a new stick, ring, knob and probe,
    // so joystick settings have to be made after that call.
    JoystickTest() { Build(1); }
    ~JoystickTest() override { Drop(); }
    void Drop() {
        // The first Build comes here with no world yet. Otherwise the world quits first, and the
        // input goes before the world it was constructed from.
        if (!worldPtr) return;
        worldPtr->Quit();
        inputPtr.reset();
        worldPtr.reset();
    }
    // A fresh world with the joystick (the previous one is dropped).
    void Build(float scale, bool inCanvas = true, Vec2 ringAnchors = {0, 0}, Vec2 areaPivot = {0.5f, 0.5f}) {
        Drop();
        worldPtr = std::make_unique<host::World>();
        inputPtr = std::make_unique<host::Input>(*worldPtr);
        host::World& world = *worldPtr;
        host::Screen::SetSize(540, 960);
        // Lets the ring, knob and probe references be filled in before any component starts.
        host::World::InitBatch batch(world);
        // Stays null without a canvas, which leaves the joystick at the root of the world.
        host::GameObject* parent = nullptr;
        if (inCanvas) {
            host::GameObject& root = world.CreateObject("Canvas");
            auto* canvas = root.AddComponent<host::Canvas>();
            canvas->scaleMode = host::CanvasScaleMode::ConstantPixelSize;
            canvas->constantScaleFactor = scale;
            Stretch(*root.AddComponent<host::RectTransform>());
            parent = &root;
        }
        host::GameObject& area = world.CreateObject("Joystick", parent);
        host::RectTransform& areaRect = *area.AddComponent<host::RectTransform>();
        Stretch(areaRect);
        areaRect.pivot = areaPivot;
        stick = area.AddComponent<FloatingTJoystick>();
        host::GameObject& ringObject = world.CreateObject("Background", &area);
        ring = ringObject.AddComponent<host::RectTransform>();
        ring->anchorMin = ring->anchorMax = ringAnchors;
        ring->sizeDelta = {2 * kRadius, 2 * kRadius};
        host::GameObject& knobObject = world.CreateObject("Handle", &ringObject);
        knob = knobObject.AddComponent<host::RectTransform>();
        knob->sizeDelta = {80, 80};
        // Deliberately off centre, so a test can see that begin moves the knob to the middle.
        knob->anchoredPosition = {30, 30};
        stick->background = ring;
        stick->handle = knob;
        probe = world.CreateObject("Probe").AddComponent<Probe>();
        probe->stick = stick;
        // Kept for DragBy, which has to turn canvas units into pixels.
        this->scale = scale;
    }
    // A 100x100 element at the canvas's bottom-left corner + `at`: an image, a button on it
    // when `button`; made after the joystick, so drawn over it.
    host::GameObject& Element(Vec2 at, bool button, bool catchesPointer = true) {
        // Shares the joystick's parent, so the two are siblings and creation order decides which
        // is on top.
        host::GameObject& o = worldPtr->CreateObject("Element", stick->gameObject().parent());
        auto* rect = o.AddComponent<host::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        // With anchor and pivot both at the corner, `at` is the element's own bottom-left corner:
        // {250, 350} covers 250 to 350 across and 350 to 450 up.
        rect->pivot = {0, 0};
        rect->anchoredPosition = at;
        rect->sizeDelta = {100, 100};
        o.AddComponent<host::Image>()->raycastTarget = catchesPointer;
        if (button) o.AddComponent<host::Button>();
        return o;
    }
    static void Stretch(host::RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    }
    // Screen points (pixels from the bottom-left corner) to the input's window pixels.
    void Pointer(host::PointerEvent kind, Vec2 screen) {
        // Flips y against the 960 pixel screen height: a screen point (300, 400) is queued as
        // (300, 560).
        inputPtr->QueuePointer(kind, screen.x, 960 - screen.y);
    }
    void Frame() { worldPtr->Frame(kFrame); }
    // Presses at `at` and lets the first, deferred press settle (press, release, press again).
    void Touch(Vec2 at) {
        Frame();  // begin
        Pointer(host::PointerEvent::Down, at);
        Frame();
        Pointer(host::PointerEvent::Up, at);
        Frame();
        // This second press is the one that counts: it starts at once, so the ring is already
        // under the finger when a drag follows.
        Pointer(host::PointerEvent::Down, at);
        Frame();
    }
    void DragBy(Vec2 canvasUnits) {
        // Offsets are taken from press, not from the last position, so successive drags do not add
        // up. At scale 2 a drag of 100 units moves the pointer 200 pixels.
        Pointer(host::PointerEvent::Move, {press.x + canvasUnits.x * scale, press.y + canvasUnits.y * scale});
        Frame();
    }
    static void ExpectNear(Vec2 actual, Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }

    std::unique_ptr<host::World> worldPtr;
    std::unique_ptr<host::Input> inputPtr;
    FloatingTJoystick* stick = nullptr;
    host::RectTransform* ring = nullptr;
    host::RectTransform* knob = nullptr;
    Probe* probe = nullptr;
    float scale = 1;
    // Where the finger lands, in screen pixels. DragBy measures from it, so a test that touches
    // elsewhere and then drags must change it first.
    Vec2 press{300, 400};
};

// One drag and the input it should give. Both vectors are in ring radii, so {1, 0} is the ring's
// right edge.
struct DragCase {
    const char* name;
    float deadZone;
    AxisOptions axes;
    Vec2 drag;  // in ring radii
    Vec2 expected;
};

class JoystickDragTest : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, InputFromTheRingCentre) {
    const DragCase& c = GetParam();
    // The same drag in canvas units must give the same input at either scale; a joystick that
    // forgot to divide pixels by the scale would fail at 2.
    for (float canvasScale : {1.0f, 2.0f}) {
        SCOPED_TRACE(canvasScale);
        Build(canvasScale);
        stick->deadZone = c.deadZone;
        stick->axisOptions = c.axes;
        // The knob travels half the radius at full input: an input of 0.5 puts it 0.5 x 100 x 0.5
        // = 25 units from the centre.
        stick->handleRange = 0.5f;
        Touch(press);
        DragBy(c.drag * kRadius);
        ExpectNear(stick->input, c.expected);
        ExpectNear(stick->Direction(), c.expected);
        ExpectNear(knob->anchoredPosition, c.expected * kRadius * 0.5f);
    }
}

// Beyond the ring the input keeps its direction and is cut to length 1: {-1.2, 1.6} has length 2
// and becomes {-0.6, 0.8}. The dead zone only cuts off small input and does not rescale the rest,
// so 0.5 with a zone of 0.2 stays 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickDragTest,
    ::testing::Values(DragCase{"OnTheCentre", 0, AxisOptions::Both, {0, 0}, {0, 0}},
                      DragCase{"TwiceTheRadius", 0, AxisOptions::Both, {2, 0}, {1, 0}},
                      DragCase{"TwiceTheRadiusUpLeft", 0, AxisOptions::Both, {-1.2f, 1.6f}, {-0.6f, 0.8f}},
                      DragCase{"InsideTheDeadZone", 0.2f, AxisOptions::Both, {0.15f, 0}, {0, 0}},
                      DragCase{"PastTheDeadZone", 0.2f, AxisOptions::Both, {0.5f, 0}, {0.5f, 0}},
                      DragCase{"Inside", 0, AxisOptions::Both, {0.3f, 0.4f}, {0.3f, 0.4f}},
                      DragCase{"HorizontalOnly", 0, AxisOptions::Horizontal, {0.3f, 0.4f}, {0.3f, 0}},
                      DragCase{
                          "HorizontalOnlyIgnoresUpAndDown", 0, AxisOptions::Horizontal, {0, 0.9f}, {0, 0}},
                      DragCase{"VerticalOnly", 0, AxisOptions::Vertical, {0.3f, 0.4f}, {0, 0.4f}}),
    [](const ::testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

TEST_F(JoystickTest, SnappingWithBothAxes) {
    stick->snapX = true;
    stick->snapY = true;
    Touch(press);
    // Snapping turns each axis into -1, 0 or 1 by the drag's angle. A diagonal sets both, while
    // {-0.1, -0.9} is close enough to vertical that its small x counts as 0.
    struct {
        Vec2 drag;
        float h, v;
    } cases[] = {{{1, 0}, 1, 0}, {{0.5f, 0.5f}, 1, 1}, {{-0.1f, -0.9f}, 0, -1}, {{-0.9f, 0.1f}, -1, 0}};
    for (const auto& c : cases) {
        DragBy(c.drag * kRadius);
        EXPECT_EQ(stick->Horizontal(), c.h) << c.drag.x << "," << c.drag.y;
        EXPECT_EQ(stick->Vertical(), c.v) << c.drag.x << "," << c.drag.y;
    }
}

TEST_F(JoystickTest, SnappingOnOneAxisGivesTheSign) {
    stick->snapX = true;
    stick->axisOptions = AxisOptions::Horizontal;
    Touch(press);
    // With a single axis there is no angle to judge, so even a fifth of the radius to the left
    // gives a full -1.
    DragBy({-0.2f * kRadius, 0});
    EXPECT_EQ(stick->Horizontal(), -1);
}

TEST_F(JoystickTest, SettersStoreAbsoluteValues) {
    stick->SetDeadZone(-0.3f);
    stick->SetHandleRange(-2);
    EXPECT_FLOAT_EQ(stick->DeadZone(), 0.3f);
    EXPECT_FLOAT_EQ(stick->HandleRange(), 2);
    // Writes the field directly, past the setter, before the first frame has run, so only begin
    // can make it positive.
    stick->deadZone = -0.25f;
    Frame();  // begin stores them as absolute values too
    EXPECT_FLOAT_EQ(stick->deadZone, 0.25f);
}

TEST_F(JoystickTest, ReleaseCentresTheKnobAndHidesTheRing) {
    Touch(press);
    DragBy({60, -20});
    EXPECT_TRUE(stick->run);
    // Let go without another move, so the cleared input must come from the release itself and not
    // from a drag back to the centre.
    Pointer(host::PointerEvent::Up, press);
    Frame();
    ExpectNear(stick->input, {0, 0});
    ExpectNear(knob->anchoredPosition, {0, 0});
    EXPECT_FALSE(stick->isTouching);
    EXPECT_FALSE(stick->run);
    EXPECT_FALSE(ring->gameObject().activeSelf());
}

TEST_F(JoystickTest, TheFirstPressIsDeferredToTheEndOfTheFrame) {
    Frame();
    EXPECT_FALSE(ring->gameObject().activeSelf()) << "hidden until touched";
    EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0)) << "begin centres the knob";
    Pointer(host::PointerEvent::Down, press);
    Frame();
    // The probe shows the state during the frame, while the stick is read after it; the difference
    // between the two is the delay.
    EXPECT_FALSE(probe->touching) << "not yet during the press's frame";
    EXPECT_FALSE(probe->ringShown);
    EXPECT_TRUE(stick->isTouching) << "from the end of that frame on";
    EXPECT_TRUE(ring->gameObject().activeSelf());
    Pointer(host::PointerEvent::Up, press);
    Frame();
    Pointer(host::PointerEvent::Down, press);
    Frame();
    EXPECT_TRUE(probe->touching) << "later presses start at once";
    EXPECT_TRUE(probe->ringShown);
}

TEST_F(JoystickTest, AFirstPressReleasedBeforeTheEndOfItsFrameShowsNothing) {
    Frame();
    Pointer(host::PointerEvent::Down, press);
    // Press and release reach the same frame, so the put-off start must notice that the finger has
    // already gone. Otherwise the ring would stay up with nobody touching.
    Pointer(host::PointerEvent::Up, press);
    Frame();
    EXPECT_FALSE(stick->isTouching);
    EXPECT_FALSE(ring->gameObject().activeSelf());
}

struct PlacementCase {
    Vec2 ringAnchors;
    Vec2 areaPivot;
    float scale;
};

class JoystickPlacementTest : public JoystickTest, public ::testing::WithParamInterface<PlacementCase> {};

// Ring anchors and area pivot change the origin that the ring's anchored position is measured
// from. Whatever they are, its centre must end up at the touched pixel.
TEST_P(JoystickPlacementTest, TheRingCentreLandsUnderTheFinger) {
    const PlacementCase& c = GetParam();
    Build(c.scale, true, c.ringAnchors, c.areaPivot);
    // The second point is 40 pixels from the left edge, less than the ring's radius, so it also
    // shows that the ring is not pushed back inside the screen.
    for (Vec2 at : {Vec2{300, 400}, Vec2{40, 900}}) {
        press = at;
        Touch(at);
        const host::Vec3 centre = ring->position();
        EXPECT_NEAR(centre.x, at.x, 1e-3f);
        EXPECT_NEAR(centre.y, at.y, 1e-3f);
        // No drag has happened, so any input here would mean the ring's centre missed the finger.
        ExpectNear(stick->input, {0, 0});
        Pointer(host::PointerEvent::Up, at);
        Frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Anchors, JoystickPlacementTest,
                         ::testing::Values(PlacementCase{{0, 0}, {0.5f, 0.5f}, 1},
                                           PlacementCase{{1, 1}, {0, 0}, 1},
                                           PlacementCase{{0.5f, 0.5f}, {1, 0}, 2}));

TEST_F(JoystickTest, OutsideACanvasItSaysSo) {
    // Starts capturing before the world is built, so the message cannot come too early to be
    // caught.
    host::LogCapture console;
    Build(1, false);
    Frame();
    EXPECT_TRUE(console.Contains("The Joystick is not placed inside a canvas"));
    // And touching it does no harm.
    Pointer(host::PointerEvent::Down, press);
    // The first frame takes the press and its put-off start; the second would run any steering
    // that came of it.
    Frame();
    Frame();
    ExpectNear(stick->input, {0, 0});
}

TEST_F(JoystickTest, KeysDriveItWhileNoFingerIsHeld) {
    stick->deadZone = 0.1f;
    Frame();
    inputPtr->QueueKey("D", true);
    inputPtr->QueueKey("W", true);
    Frame();
    // Two keys together give (1, 1), shortened to length 1, so each axis is about 0.7071 and
    // diagonal movement is no faster than straight.
    EXPECT_NEAR(stick->Horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.7071f, 1e-3f);
    stick->axisOptions = AxisOptions::Vertical;
    // No frame runs in between, so the axis choice is applied when the value is read and not only
    // when input arrives.
    EXPECT_EQ(stick->Horizontal(), 0);
    stick->axisOptions = AxisOptions::Both;
    Touch(press);
    DragBy({-0.5f * kRadius, 0});
    EXPECT_NEAR(stick->Horizontal(), -0.5f, 1e-4f) << "a held finger wins";
    inputPtr->QueueKey("D", false);
    inputPtr->QueueKey("W", false);
    Pointer(host::PointerEvent::Up, press);
    Frame();
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    // The stick's 0.05 is under the dead zone of 0.1 set at the top, so it reads as no input at
    // all.
    inputPtr->QueueStick(-0.05f, 0);
    Frame();
    EXPECT_EQ(stick->Horizontal(), 0) << "the dead zone holds for the stick";
}

// What lies under a press at (300, 400), and whether the press steers.
struct UnderCase {
    const char* name;
    bool element;         // an element under the finger
    bool button;          // with a button
    bool catchesPointer;  // its image catches the pointer
    bool shown;           // the element is active
    bool steers;
};

class JoystickUnderTest : public JoystickTest, public ::testing::WithParamInterface<UnderCase> {};

TEST_P(JoystickUnderTest, APressOverAButtonOrPanelIsTheUis) {
    const UnderCase& c = GetParam();
    host::Button* button = nullptr;
    if (c.element) {
        // Subtracting half the size centres the 100 x 100 element under the finger. Canvas units
        // and pixels are the same here because the scale is 1.
        host::GameObject& o = Element(press - Vec2{50, 50}, c.button, c.catchesPointer);
        o.SetActive(c.shown);
        // Null for an element without a button, which is why the click check below tests it first.
        button = o.GetComponent<host::Button>();
    }
    Touch(press);  // the first press (deferred) and a second one, both over the element
    // Ends at x 360, 10 beyond the element's right edge at 350. Sliding off a button or panel must
    // not begin to steer.
    DragBy({0.6f * kRadius, 0});
    EXPECT_EQ(stick->isTouching, c.steers);
    EXPECT_EQ(stick->run, c.steers);
    EXPECT_EQ(ring->gameObject().activeSelf(), c.steers);
    ExpectNear(stick->input, c.steers ? Vec2{0.6f, 0} : Vec2{0, 0});
    Pointer(host::PointerEvent::Up, press + Vec2{0.6f * kRadius, 0});
    Frame();
    EXPECT_FALSE(stick->isTouching);
    if (button && c.shown) {
        // Touch's first press is released on the button and counts as the click. The second is let
        // go outside it at x 360, so the count stays at 1.
        EXPECT_EQ(button->clickCount(), 1) << "the button still takes its first tap";
    }
}

// What decides is whether a visible element catches the pointer, not whether it has a button: a
// plain panel blocks steering, while a picture that lets clicks through or a hidden button does
// not.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickUnderTest,
    ::testing::Values(UnderCase{"OpenGround", false, false, false, true, true},
                      UnderCase{"Button", true, true, true, true, false},
                      UnderCase{"PanelThatTakesClicks", true, false, true, true, false},
                      UnderCase{"PictureThatTakesNoClicks", true, false, false, true, true},
                      UnderCase{"HiddenButton", true, true, true, false, true}),
    [](const ::testing::TestParamInfo<UnderCase>& p) { return std::string(p.param.name); });

// The joystick has to leave its own object out when it looks for something under the finger, or an
// image on it would block every press.
TEST_F(JoystickTest, ItsOwnTouchAreaIsNotInTheWay) {
    stick->gameObject().AddComponent<host::Image>();  // a full-screen image that catches the pointer
    Touch(press);
    DragBy({0.5f * kRadius, 0});
    EXPECT_TRUE(stick->isTouching);
    ExpectNear(stick->input, {0.5f, 0});
}

TEST_F(JoystickTest, ATouchFromOpenGroundKeepsSteeringOverAButton) {
    // The button spans x 380 to 480 and y 350 to 450. The press at (300, 400) misses it and the
    // drag to x 400 ends on it.
    host::Button* button = Element(press + Vec2{0.8f * kRadius, -50}, true).GetComponent<host::Button>();
    Touch(press);
    DragBy({kRadius, 0});  // onto the button
    EXPECT_TRUE(stick->isTouching);
    ExpectNear(stick->input, {1, 0});
    Pointer(host::PointerEvent::Up, press + Vec2{kRadius, 0});
    Frame();
    EXPECT_FALSE(stick->isTouching);
    EXPECT_EQ(button->clickCount(), 0) << "a press that began elsewhere is no click";
}

TEST_F(JoystickTest, AfterAPressOnAButtonTheNextPressOnOpenGroundSteers) {
    Element({400, 800}, true);
    Frame();
    Pointer(host::PointerEvent::Down, {450, 850});
    // Two frames give a put-off start time to show up, so a joystick that wrongly took this press
    // would be touching by the check.
    Frame();
    Frame();
    EXPECT_FALSE(stick->isTouching);
    Pointer(host::PointerEvent::Up, {450, 850});
    Frame();
    Pointer(host::PointerEvent::Down, press);
    Frame();
    EXPECT_TRUE(stick->isTouching) << "from the end of this press's frame: it is the joystick's first";
    EXPECT_TRUE(ring->gameObject().activeSelf());
}

}  // namespace
