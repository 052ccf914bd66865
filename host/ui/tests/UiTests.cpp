/*
 * Tests layout, hit testing, clicks, sliders and the draw list on a 540x960 screen, the canvas's
 * default reference resolution, so a screen canvas starts at one unit per pixel. The fixture holds
 * a World, builds canvases and elements in it and gathers the names of clicked buttons in
 * `clicks`. Several tests call UiSystem::ProcessPointer() directly and need no frame; others step
 * the world to bring in queued input, the slider's late tick or the destruction of an object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/camera/Camera.h"
#include "host/core/World.h"
#include "host/gfx/Screen.h"
#include "host/input/Input.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/UiSystem.h"

namespace host {
namespace {

class UiTest : public ::testing::Test {
protected:
    // The screen size is shared by all tests, so it is set before each one and put back after
    // those that change it.
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::SetSize(540, 960); }

    // Leaves the canvas fields at their defaults; `canvas` points to the canvas made by the latest
    // call.
    GameObject& MakeCanvas() {
        GameObject& o = world.CreateObject("Canvas");
        o.AddComponent<RectTransform>();
        canvas = o.AddComponent<Canvas>();
        return o;
    }
    // The new object comes after the parent's existing children, so it is drawn over them. Layout
    // is computed when asked for, so no frame is needed after setting the fields.
    RectTransform& Element(GameObject& parent, const char* name, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos,
                           Vec2 size) {
        GameObject& o = world.CreateObject(name, &parent);
        auto* rt = o.AddComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return *rt;
    }
    Button& MakeButton(GameObject& parent, const char* name, Vec2 pos, Vec2 size) {
        RectTransform& rt = Element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        // Raycast() looks for graphics, so the Image is what lets the pointer find the button.
        rt.gameObject().AddComponent<Image>();
        auto* b = rt.gameObject().AddComponent<Button>();
        // The listener keeps the name as a bare pointer, so callers must pass strings that outlive
        // the clicks, such as literals.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return *b;
    }

    World world;
    Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

// Allows a thousandth of a pixel per field, because the layout multiplies floats by anchors and
// scales.
void ExpectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3f);
    EXPECT_NEAR(r.y, want.y, 1e-3f);
    EXPECT_NEAR(r.width, want.width, 1e-3f);
    EXPECT_NEAR(r.height, want.height, 1e-3f);
}

// Each expected rectangle is in pixels from the bottom-left corner. For "top stretch" the width is
// 540 - 40 = 500 about x = 270, so it starts at 20; the pivot is the top edge at 960 - 10 = 950,
// so the bottom lies at 870.
TEST_F(UiTest, LayoutFollowsAnchorsPivotSizeAndScale) {
    struct Case {
        const char* what;
        int screenW, screenH;
        Vec2 aMin, aMax, pivot, pos, size;
        Rect want;
    } cases[] = {
        {"centred",
         540,
         960,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {220, 455, 100, 50}},
        {"bottom-left pivot offset",
         540,
         960,
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20, 100, 50}},
        {"top stretch", 540, 960, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 80}, {20, 870, 500, 80}},
        {"full stretch", 540, 960, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        // Twice the reference resolution: everything doubles.
        {"scaled x2", 1080, 1920, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {20, 40, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(c.screenW, c.screenH);
        // A fresh world for each case keeps the canvases of earlier cases out of it.
        World w;
        GameObject& root = w.CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        GameObject& e = w.CreateObject("E", &root);
        auto* rt = e.AddComponent<RectTransform>();
        rt->anchorMin = c.aMin;
        rt->anchorMax = c.aMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        ExpectRect(rt->screenRect(), c.want);
    }
}

TEST_F(UiTest, NestedElementsAndLocalScale) {
    GameObject& root = MakeCanvas();
    RectTransform& panel = Element(root, "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    RectTransform& child = Element(panel.gameObject(), "Child", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    // The child's top-right corner is pinned to the panel's, at (300, 300), so its 50 units start
    // at 250.
    ExpectRect(child.screenRect(), {250, 250, 50, 50});
    panel.transform().SetLocalScale({2, 2, 1});  // scales about the panel's pivot (100, 100)
    ExpectRect(panel.screenRect(), {100, 100, 400, 400});
    // The panel now ends at (500, 500) and the child, scaled along with it, is 100 wide, so it
    // starts at 400.
    ExpectRect(child.screenRect(), {400, 400, 100, 100});
}

TEST_F(UiTest, ScreenPointToLocalPointAndContains) {
    GameObject& root = MakeCanvas();
    // A pivot of 0.25 leaves 20 of the 80 units to its left and 60 to its right.
    RectTransform& r = Element(root, "R", {0, 0}, {0, 0}, {0.25f, 0.5f}, {100, 200}, {80, 40});
    // Pivot at screen (100, 200); the rectangle spans x 80..160, y 180..220.
    struct Case {
        Vec2 screen, local;
        bool inside;
    } cases[] = {{{100, 200}, {0, 0}, true},   {{160, 220}, {60, 20}, true},  {{80, 180}, {-20, -20}, true},
                 {{161, 200}, {61, 0}, false}, {{100, 179}, {0, -21}, false}, {{0, 0}, {-100, -200}, false}};
    // Points outside the rectangle still convert; only the containment result differs. The corners
    // (160, 220) and (80, 180) count as inside.
    for (const Case& c : cases) {
        Vec2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, c.screen, nullptr, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(r, c.screen), c.inside)
            << c.screen.x << "," << c.screen.y;
    }
    Screen::SetSize(1080, 1920);  // scale factor 2: local units are half the pixels
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {220, 400}, nullptr, local));
    // At factor 2 the pivot lies at pixel (200, 400), so 20 pixels to its right are 10 units.
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // With a scale of zero the conversion must refuse, as it would otherwise divide by zero.
    r.transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {220, 400}, nullptr, local));
}

// A click needs the button noted at the press to be hit again at the release. Dragging from A to B
// therefore clicks neither, and a press on empty screen notes no button to click later.
TEST_F(UiTest, ClickNeedsDownAndUpOnTheSameActiveButton) {
    GameObject& root = MakeCanvas();
    MakeButton(root, "A", {0, 0}, {100, 100});    // centre of the screen: 220..320, 430..530
    MakeButton(root, "B", {0, 300}, {100, 100});  // 220..320, 730..830
    UiSystem& ui = UiSystem::Of(world);
    struct Step {
        const char* what;
        Vec2 down, up;
        std::vector<std::string> want;
    } steps[] = {
        {"down and up inside", {270, 480}, {300, 500}, {"A"}},
        {"up outside", {270, 480}, {10, 10}, {}},
        {"down on A, up on B", {270, 480}, {270, 780}, {}},
        {"down outside, up inside", {10, 10}, {270, 480}, {}},
        {"edge counts", {220, 430}, {320, 530}, {"A"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Emptied so that each step is judged alone; the release at the end of a step also makes
        // the UI forget the pressed button.
        clicks.clear();
        // Two calls stand for two frames: the press with the pointer held, then the release. In
        // "edge counts" they land on opposite corners of A.
        ui.ProcessPointer(true, true, false, s.down);
        ui.ProcessPointer(false, false, true, s.up);
        EXPECT_EQ(clicks, s.want);
    }
}

TEST_F(UiTest, TopMostElementTakesThePointerAndLabelsPassToTheirButton) {
    GameObject& root = MakeCanvas();
    Button& a = MakeButton(root, "A", {0, 0}, {100, 100});
    // A label on the button: a click on it is the button's.
    RectTransform& label = Element(a.gameObject(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The Text catches the pointer by default and covers the whole button, so it is the object
    // hit; ButtonOf() then climbs to A.
    label.gameObject().AddComponent<Text>()->text = "Go";
    UiSystem& ui = UiSystem::Of(world);
    ui.ProcessPointer(true, true, false, {270, 480});
    ui.ProcessPointer(false, false, true, {270, 480});
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});

    // A panel drawn later (over the button) blocks it...
    RectTransform& cover = Element(root, "Cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The cover fills the screen and is the root's last child, so it is visited after the button
    // and its label.
    cover.gameObject().AddComponent<Image>();
    clicks.clear();
    ui.ProcessPointer(true, true, false, {270, 480});
    ui.ProcessPointer(false, false, true, {270, 480});
    EXPECT_TRUE(clicks.empty());
    // Click() runs the same hit test as the pointer, so it returns a reason here instead of
    // pressing.
    EXPECT_NE(ui.Click(a), "");
    // ...until it is hidden, or stops catching the pointer.
    cover.gameObject().SetActive(false);
    EXPECT_EQ(ui.Click(a), "");
    cover.gameObject().SetActive(true);
    // The cover is drawn again, but Raycast() passes over graphics that are not raycast targets.
    cover.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui.Click(a), "");
    // One entry each from the hidden cover and the cover that ignores the pointer; the blocked
    // attempts added none.
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A"}));
}

TEST_F(UiTest, InactiveOrNotInteractableButtonsDoNotClick) {
    GameObject& root = MakeCanvas();
    Button& a = MakeButton(root, "A", {0, 0}, {100, 100});
    UiSystem& ui = UiSystem::Of(world);
    // Presses and releases at the centre of the screen, where A lies.
    auto tap = [&] {
        ui.ProcessPointer(true, true, false, {270, 480});
        ui.ProcessPointer(false, false, true, {270, 480});
    };
    a.interactable = false;
    tap();
    // The tap fails silently, while Click() names the reason, so both ways in are checked.
    EXPECT_NE(ui.Click(a).find("not interactable"), std::string::npos);
    a.interactable = true;
    // Switching off the root makes A inactive in the hierarchy although A itself was not touched.
    root.SetActive(false);
    tap();
    EXPECT_NE(ui.Click(a).find("not active"), std::string::npos);
    EXPECT_TRUE(clicks.empty());
    root.SetActive(true);
    // Switched off between press and release: no click.
    ui.ProcessPointer(true, true, false, {270, 480});
    // A was already noted at the press, so the second IsInteractable() test, at the release, is
    // what stops this click.
    a.interactable = false;
    ui.ProcessPointer(false, false, true, {270, 480});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, TapThroughInputClicksAndTogglesObjects) {
    // The UI's frame hook reads the pointer through Input::Of(world) and does nothing without an
    // Input.
    Input input(world);
    GameObject& root = MakeCanvas();
    Button& a = MakeButton(root, "A", {0, 0}, {100, 100});
    GameObject& panel = world.CreateObject("Panel", &root);
    // Pressing A flips the panel's active state, so one click must leave it inactive.
    a.toggleOnClick.push_back(panel.ref());
    // Input reports window pixels from the top left: (270, 480) is the screen's centre.
    input.QueueTap(270, 480);
    // A queued tap takes two frames, the press in the first and the release in the second, so the
    // click comes only with the second.
    world.Frame(1.0f / 60);
    EXPECT_TRUE(clicks.empty());  // down only
    world.Frame(1.0f / 60);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    EXPECT_FALSE(panel.activeSelf());
    // Window y = 100 becomes screen y = 860, well above A's top edge at 530.
    input.QueueTap(270, 100);  // near the top: misses the button
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60);
    // Two frames let the second tap finish, so the count shows that it missed and not that it is
    // still waiting.
    EXPECT_EQ(clicks.size(), 1u);
}

// Two listeners sit on one button, the fixture's without an owner and one bound to a component.
// Destroying that component's object must silence the second and leave the first running.
TEST_F(UiTest, ListenerBoundToADestroyedOwnerIsSkipped) {
    GameObject& root = MakeCanvas();
    Button& a = MakeButton(root, "A", {0, 0}, {100, 100});
    GameObject& owner = world.CreateObject("Owner");
    auto* ownerComp = owner.AddComponent<RectTransform>();
    int ran = 0;
    // Self() supplies the reference that Invoke() checks before each call.
    a.onClick.AddListener([&] { ++ran; }, ownerComp->Self());
    a.Press();
    EXPECT_EQ(ran, 1);
    world.Destroy(owner);
    // Steps the world so that the destruction is through before the second press.
    world.Frame(1.0f / 60);
    a.Press();
    EXPECT_EQ(ran, 1);
    // The fixture's listener has no owner, so it ran on both presses.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UiTest, SliderClampsDrivesItsFillAndDrags) {
    GameObject& root = MakeCanvas();
    // The bar covers x 100..300 and y 100..120 on the screen, which the fill and drag checks below
    // rely on.
    RectTransform& bar = Element(root, "Bar", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 20});
    bar.gameObject().AddComponent<Image>();  // the bar's background takes the pointer
    // With zero sizeDelta the fill's width is just its anchor span, so moving anchorMax.x resizes
    // it.
    RectTransform& fill = Element(bar.gameObject(), "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    fill.gameObject().AddComponent<Image>();
    auto* s = bar.gameObject().AddComponent<Slider>();
    s->fillRect = &fill;
    s->maxValue = 1000;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetValue(250);
    // 250 of 1000 is a quarter, and a quarter of the 200 pixel bar is 50. SetValue() moves the
    // anchors at once, without a frame.
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
    ExpectRect(fill.screenRect(), {100, 100, 50, 20});
    s->SetValue(5000);
    EXPECT_FLOAT_EQ(s->value, 1000);
    s->SetValue(1000);  // unchanged: no notice
    // The second entry is the clamped 1000, not the 5000 asked for.
    EXPECT_EQ(seen, (std::vector<float>{250, 1000}));
    // The value stood at 1000, so the lower limit pulls it down to 400.
    s->SetMaxValue(400);
    EXPECT_FLOAT_EQ(s->value, 400);
    s->wholeNumbers = true;
    // With wholeNumbers set, 10.6 is rounded to 11.
    s->SetValue(10.6f);
    EXPECT_FLOAT_EQ(s->value, 11);
    // A value set directly (as a tween does) shows after the frame's late ticks.
    s->value = 200;
    world.Frame(1.0f / 60);
    // 200 against the maximum of 400 set above is one half.
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.5f);
    // Dragging: press at 3/4 of the bar.
    UiSystem::Of(world).ProcessPointer(true, true, false, {250, 110});
    // x = 250 is 150 of 200 pixels along the bar, and 0.75 of 400 is 300.
    EXPECT_FLOAT_EQ(s->value, 300);
    UiSystem::Of(world).ProcessPointer(false, false, true, {300, 110});
    // The release moves the slider too: x = 300 is the right end, which gives the full 400.
    EXPECT_FLOAT_EQ(s->value, 400);
}

// Two canvases are made in the opposite order to their sortingOrder, so the list can only come out
// right if it is sorted. The disabled button then shows the tint, and its label shows that
// children follow their parent.
TEST_F(UiTest, DrawListIsInDrawOrderWithButtonTint) {
    GameObject& back = MakeCanvas();
    canvas->sortingOrder = 5;
    GameObject& front = world.CreateObject("Front");
    front.AddComponent<RectTransform>();
    front.AddComponent<Canvas>()->sortingOrder = 1;  // drawn first despite being made later
    Element(front, "F", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject().AddComponent<Image>();
    Button& a = MakeButton(back, "A", {0, 0}, {100, 100});
    a.GetComponent<Image>()->color = {0.5f, 0.25f, 0.8f, 0.6f};
    a.disabledColor = {0.6f, 0.4f, 0.9f, 0.5f};
    // Makes the button use disabledColor as its tint.
    a.interactable = false;
    RectTransform& t = Element(a.gameObject(), "T", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    t.gameObject().AddComponent<Text>()->text = "Hi";
    auto items = UiSystem::Of(world).CollectDrawList();
    // One item each for F, A and T; the canvas objects carry no graphic and add nothing.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic->gameObject().name(), "F");
    EXPECT_EQ(items[1].graphic->gameObject().name(), "A");
    // The disabled tint multiplies the graphic's own colour, channel by channel.
    EXPECT_NEAR(items[1].color.r, 0.3f, 1e-5f);
    EXPECT_NEAR(items[1].color.g, 0.1f, 1e-5f);
    EXPECT_NEAR(items[1].color.b, 0.72f, 1e-5f);
    // Alpha is multiplied like the other channels: 0.6 * 0.5 = 0.3.
    EXPECT_NEAR(items[1].color.a, 0.3f, 1e-5f);
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[2].text, "Hi");
    // Text's default size of 24 units at one pixel per unit.
    EXPECT_FLOAT_EQ(items[2].fontSize, 24);
}

// Follows one health-bar-like canvas as its carrier moves ahead of, further from and behind the
// camera. Expected positions are measured from the screen's centre (270, 480) in pixels per metre
// at each distance.
TEST_F(UiTest, WorldSpaceCanvasFollowsItsPointThroughTheCameraAndHidesBehindIt) {
    GameObject& eye = world.CreateObject("Eye");
    eye.SetTag("MainCamera");
    // The angle is vertical, so half of it, 30 degrees, spans half the screen's height.
    eye.AddComponent<Camera>()->fieldOfView = 60;
    GameObject& carrier = world.CreateObject("Carrier");
    GameObject& bar = world.CreateObject("Bar", &carrier);
    auto* rt = bar.AddComponent<RectTransform>();
    rt->sizeDelta = {200, 20};
    // The carrier above has no canvas, so this one is still a root canvas although its object has
    // a parent.
    auto* c = bar.AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    bar.transform().SetLocalScale({0.01f, 0.01f, 0.01f});  // 2 m by 0.2 m
    bar.transform().SetLocalPosition({0, 3, 0});
    RectTransform& fill = Element(bar, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill.gameObject().AddComponent<Image>();
    auto* slider = bar.AddComponent<Slider>();
    slider->fillRect = &fill;
    slider->maxValue = 100;
    slider->value = 100;
    slider->interactable = false;

    // 10 m ahead, its point 3 m up: 960 / (2 * 10 * tan 30) pixels per metre.
    const float ppm10 = 960 / (20 * std::tan(30 * kDeg2Rad));
    carrier.transform().SetPosition({0, 0, 10});
    auto items = UiSystem::Of(world).CollectDrawList();
    ASSERT_EQ(items.size(), 1u);
    // The canvas is 2 m wide about x = 270, so it starts 1 m to the left; its bottom is 3 m up
    // less half of its 0.2 m height.
    ExpectRect(items[0].rect, {270 - ppm10, 480 + 3 * ppm10 - 0.1f * ppm10, 2 * ppm10, 0.2f * ppm10});

    // It goes where its object goes, and half as large twice as far.
    carrier.transform().SetPosition({2, 0, 20});
    items = UiSystem::Of(world).CollectDrawList();
    ASSERT_EQ(items.size(), 1u);
    // At 20 m a metre covers half the pixels it did at 10 m.
    const float ppm20 = ppm10 / 2;
    EXPECT_NEAR(items[0].rect.center().x, 270 + 2 * ppm20, 1e-2f);
    EXPECT_NEAR(items[0].rect.center().y, 480 + 3 * ppm20, 1e-2f);
    EXPECT_NEAR(items[0].rect.width, 2 * ppm20, 1e-2f);

    // The fill shrinks with the value, from the left.
    slider->SetValue(25);
    items = UiSystem::Of(world).CollectDrawList();
    // A quarter of the 2 m bar is 0.5 m. The bar's centre is 2 m to the right, so its left edge,
    // where the fill stays, is 1 m to the right.
    EXPECT_NEAR(items[0].rect.width, 0.5f * ppm20, 1e-2f);
    EXPECT_NEAR(items[0].rect.x, 270 + ppm20, 1e-2f);

    // Behind the camera: nothing drawn, nothing hit.
    carrier.transform().SetPosition({0, 0, -10});
    EXPECT_TRUE(UiSystem::Of(world).CollectDrawList().empty());
    // Dividing by a negative depth would mirror the point from 3 m above the centre to 3 m below
    // it, so this is where the bar would be hit if the test for being in front were dropped.
    EXPECT_EQ(UiSystem::Of(world).Raycast({270, 480 - 3 * ppm10}), nullptr);
    // A screen canvas is laid out on the screen as before.
    c->renderMode = RenderMode::ScreenSpaceOverlay;
    // The carrier is still behind the camera, but an overlay's layout does not use the object's
    // position, so the fill is listed again.
    EXPECT_EQ(UiSystem::Of(world).CollectDrawList().size(), 1u);
}

}  // namespace
}  // namespace host
