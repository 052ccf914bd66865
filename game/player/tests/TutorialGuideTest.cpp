#include <gtest/gtest.h>

#include "game/player/TutorialGuide.h"
#include "game/player/tests/GameWorld.h"

namespace playertest {
namespace {

TEST(TutorialGuideTest, TextsParseOrAreRefusedWithAReason) {
    TutorialGuide g;
    EXPECT_TRUE(
        g.ParseTexts(R"({"default": "Go", "steps": {"arrowGymZone": {"hint": "Pay", "pointer": "Gym"}}})"));
    struct {
        const char* text;
        const char* why;
    } bad[] = {
        {"[1]", "not a JSON object"},
        {"{", "not a JSON object"},
        {R"({"default": 3})", "\"default\" is not a string"},
        {R"({"steps": []})", "\"steps\" is not an object"},
        {R"({"steps": {"a": "b"}})", "a step is not an object"},
        {R"({"steps": {"a": {"hint": 1}}})", "a step's hint or pointer is not a string"},
    };
    for (const auto& c : bad) {
        std::string error;
        EXPECT_FALSE(g.ParseTexts(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.why) << c.text;
    }
}

// The pointer sits on the free area's border on the line from the screen's centre toward the
// target, and is not needed while the target is in view below the header.
TEST(TutorialGuideTest, ThePointerStandsAtTheEdgeTowardTheTarget) {
    TutorialGuide g;
    g.topMargin = 250;
    g.edgeMargin = 16;
    const host::Vec2 half{100, 22};
    struct {
        host::Vec3 screen;  // pixels from the bottom left of 540 x 960, depth
        bool shown;
        host::Vec2 at;
        char direction;
    } cases[] = {
        {{270, 480, 10}, false, {}, ' '},          // the middle
        {{270, 700, 10}, false, {}, ' '},          // just below the header
        {{270, 800, 10}, true, {0, 208}, '^'},     // behind the header
        {{270, 2000, 10}, true, {0, 208}, '^'},    // far up
        {{270, -500, 10}, true, {0, -442}, 'v'},   // far down
        {{2000, 480, 10}, true, {154, 0}, '>'},    // far right
        {{-2000, 480, 10}, true, {-154, 0}, '<'},  // far left
        {{270, 300, -10}, true, {0, 208}, '^'},    // behind the camera, low: mirrored up
    };
    for (const auto& c : cases) {
        host::Vec2 at{};
        char direction = ' ';
        const bool shown = g.PointerPlace(c.screen, 540, 960, 1, half, at, direction);
        EXPECT_EQ(shown, c.shown) << c.screen.x << ", " << c.screen.y;
        if (!shown || !c.shown) continue;
        EXPECT_NEAR(at.x, c.at.x, 0.01f) << c.screen.x << ", " << c.screen.y;
        EXPECT_NEAR(at.y, c.at.y, 0.01f) << c.screen.x << ", " << c.screen.y;
        EXPECT_EQ(direction, c.direction) << c.screen.x << ", " << c.screen.y;
    }
    // On a screen twice the size (two pixels a canvas unit) the same places in canvas units.
    host::Vec2 at{};
    char direction = ' ';
    ASSERT_TRUE(g.PointerPlace({4000, 960, 10}, 1080, 1920, 2, half, at, direction));
    EXPECT_NEAR(at.x, 154, 0.01f);
    EXPECT_EQ(direction, '>');
}

// The current arrow is the first shown one in the tutorials' order.
TEST(TutorialGuideTest, TheCurrentArrowIsTheFirstShownInTheTutorialsOrder) {
    GameWorld g;
    LevelSpecial* level = nullptr;
    host::GameObject* head = nullptr;
    host::GameObject* gym = nullptr;
    g.MakeLevel([&](LevelSpecial& l, host::GameObject& root) {
        level = &l;
        head = &g.world.CreateObject("HeadArrow", &root);
        gym = &g.world.CreateObject("GymArrow", &root);
        l.tutorialArrowHeadCreator = head;
        l.tutorialArrowGymButton = gym;
    });
    ASSERT_NE(level, nullptr);
    const char* key = nullptr;
    EXPECT_EQ(TutorialGuide::CurrentArrow(*level, &key), head);
    EXPECT_STREQ(key, "tutorialArrowHeadCreator");
    head->SetActive(false);
    EXPECT_EQ(TutorialGuide::CurrentArrow(*level, &key), gym);
    EXPECT_STREQ(key, "tutorialArrowGymButton");
    gym->SetActive(false);
    EXPECT_EQ(TutorialGuide::CurrentArrow(*level, nullptr), nullptr);
}

}  // namespace
}  // namespace playertest
