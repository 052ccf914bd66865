/*
 * Checks input state, touch actions and timelines by queueing events, running frames of 1/60
 * second and looking at what the Input reports afterwards. Tests on the InputTest fixture share
 * its pattern of queue, Step, then expect, since a queued event has no effect until a frame runs.
 * The timeline tests either parse bad text and compare the error message, or attach a timeline to
 * their own World and note the frame in which its entries act.
 */
#include <gtest/gtest.h>

#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/input/InputTimeline.h"

using namespace host;

namespace {

class InputTest : public ::testing::Test {
protected:
    void Step() { world.Frame(1.0f / 60); }
    World world;
    // Declared after world because it is built from it; members are destroyed in reverse, so the
    // Input also goes first.
    Input input{world};
};

TEST_F(InputTest, KeysAreHeldPressedAndReleasedByFrame) {
    input.QueueKey("Q", true);
    EXPECT_FALSE(input.GetKey("Q"));  // queued events wait for the next frame
    Step();
    EXPECT_TRUE(input.GetKey("Q"));
    // The key was queued as "Q" and is asked for as "q": names match whatever their case.
    EXPECT_TRUE(input.GetKeyDown("q"));
    EXPECT_FALSE(input.GetKeyUp("Q"));
    Step();
    EXPECT_TRUE(input.GetKey("Q"));
    // The key is still held here, but the down flag lasts just for the frame in which the press
    // was applied.
    EXPECT_FALSE(input.GetKeyDown("Q"));
    input.QueueKey("Q", false);
    Step();
    EXPECT_FALSE(input.GetKey("Q"));
    EXPECT_TRUE(input.GetKeyUp("Q"));
    Step();
    EXPECT_FALSE(input.GetKeyUp("Q"));
}

// A tap shorter than a frame must not get lost: both edge flags are set although the key ends the
// frame up, so GetKey alone would miss it.
TEST_F(InputTest, DownAndUpInOneFrameStillCountAsAPress) {
    input.QueueKey("Space", true);
    input.QueueKey("space", false);
    Step();
    EXPECT_TRUE(input.GetKeyDown("Space"));
    EXPECT_TRUE(input.GetKeyUp("Space"));
    EXPECT_FALSE(input.GetKey("Space"));
}

TEST_F(InputTest, PointerFollowsDownMoveUp) {
    input.QueuePointer(PointerEvent::Down, 270, 700);
    Step();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());
    EXPECT_EQ(input.pointerPosition(), (Vec2{270, 700}));
    input.QueuePointer(PointerEvent::Move, 300, 650);
    Step();
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());
    EXPECT_EQ(input.pointerPosition(), (Vec2{300, 650}));
    input.QueuePointer(PointerEvent::Up, 300, 650);
    Step();
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointer());
}

TEST_F(InputTest, MoveAxisFromKeysOrStick) {
    input.QueueKey("W", true);
    input.QueueKey("D", true);
    Step();
    // W and D together would give (1, 1), of length 1.414; the axis is scaled to length 1, so each
    // part is 1/1.414 = 0.7071.
    EXPECT_NEAR(input.move().x, 0.7071f, 1e-3);
    EXPECT_NEAR(input.move().y, 0.7071f, 1e-3);
    input.QueueKey("W", false);
    input.QueueKey("D", false);
    input.QueueKey("Left", true);
    Step();
    EXPECT_EQ(input.move(), (Vec2{-1, 0}));
    // Left is still held, so this shows that a deflected stick replaces the keys' direction and is
    // not added to it.
    input.QueueStick(0.25f, -0.5f);
    Step();
    EXPECT_EQ(input.move(), (Vec2{0.25f, -0.5f}));
}

// A bare component, needed just so that a callback can be bound to something that gets destroyed.
class Owner : public Component {
public:
    MECH_FIELDS(Owner, Component)
};

TEST_F(InputTest, TouchMapReportsPressReleaseAndPosition) {
    auto map = input.CreateTouchMap();
    std::vector<std::string> seen;
    InputAction* press = map->FindAction("TouchPress");
    InputAction* position = map->FindAction("TouchPosition");
    ASSERT_TRUE(press && position && map->FindAction("TouchInput"));
    press->OnStarted([&](InputAction& a) { seen.push_back("start " + std::to_string(int(a.ReadVec2().x))); });
    press->OnCanceled([&](InputAction&) { seen.push_back("end"); });
    position->OnPerformed(
        [&](InputAction& a) { seen.push_back("drag " + std::to_string(int(a.ReadVec2().y))); });

    input.QueuePointer(PointerEvent::Down, 10, 20);
    Step();
    EXPECT_TRUE(seen.empty());  // maps start disabled
    // Lifts the pointer again before the map is enabled, so the press further down is a new one.
    input.QueuePointer(PointerEvent::Up, 10, 20);
    Step();

    map->Enable();
    input.QueuePointer(PointerEvent::Down, 100, 200);
    input.QueuePointer(PointerEvent::Move, 100, 250);
    input.QueuePointer(PointerEvent::Move, 100, 250);  // no change, no callback
    input.QueuePointer(PointerEvent::Up, 100, 250);
    Step();
    // The position changes before the press starts, so "drag 200" precedes "start 100" and a start
    // callback can already read the new position. The up event comes at y 250, where the pointer
    // already is, so it adds no drag before "end".
    EXPECT_EQ(seen, (std::vector<std::string>{"drag 200", "start 100", "drag 250", "end"}));
    EXPECT_TRUE(press->WasPressedThisFrame());
    EXPECT_TRUE(press->WasReleasedThisFrame());
}

TEST_F(InputTest, CallbacksOfDestroyedOwnersDoNotRun) {
    auto map = input.CreateTouchMap();
    map->Enable();
    GameObject& obj = world.CreateObject("Joystick");
    Owner* owner = obj.AddComponent<Owner>();
    int calls = 0;
    map->FindAction("TouchPress")->OnStarted([&](InputAction&) { ++calls; }, owner->Self());
    // The step after this lets a frame pass between the destruction and the tap. One more step is
    // enough for the check, as a tap's down half is applied in the first frame.
    world.Destroy(obj);
    Step();
    input.QueueTap(1, 1);
    Step();
    EXPECT_EQ(calls, 0);
}

struct BadTimeline {
    // The text to parse, and a part of the message that is expected for it.
    const char* text;
    const char* message;
};

TEST(InputTimelineTest, MalformedTimelinesNameTheEntry) {
    // The second entry of the third case has no "t", so its message gives the index alone, while
    // cases with a numeric "t" also show the time.
    const BadTimeline cases[] = {
        {"{", "not JSON"},
        {R"({"t": 1})", "expected a list"},
        {R"([{"t": 0.5, "pointer": "down", "x": 1, "y": 2}, {"pointer": "up", "x": 1, "y": 2}])",
         "entry 1: needs a number \"t\""},
        {R"([{"t": -1, "key": "down", "name": "Q"}])", "entry 0 (t -1): \"t\" must be 0 or more"},
        {R"([{"t": 1, "pointer": "press", "x": 1, "y": 2}])", "entry 0 (t 1): \"pointer\" must be"},
        {R"([{"t": 1, "pointer": "down", "x": 1}])", "needs a number \"y\""},
        {R"([{"t": 1, "key": "down"}])", "needs a key \"name\""},
        {R"([{"t": 1, "key": "down", "name": "Q", "command": "quit"}])", "exactly one of"},
        {R"([{"t": 1, "command": ""}])", "\"command\" must be a non-empty string"},
        {R"([{"t": 1, "key": "up", "name": "Q", "extra": 1}])", "unknown member \"extra\""},
        {R"([3])", "entry 0: expected an object"},
        {R"([{"t": 1, "focus": "away"}])", "entry 0 (t 1): \"focus\" must be \"lost\" or \"gained\""},
        {R"([{"t": 1, "focus": "lost", "x": 1}])", "unknown member \"x\""},
        {R"([{"t": 1, "focus": "lost", "key": "down", "name": "Q"}])", "exactly one of"},
    };
    for (const BadTimeline& c : cases) {
        try {
            InputTimeline::Parse(c.text);
            // Reached only when Parse did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.text << " parsed";
        } catch (const InputTimelineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << " -> " << e.what();
        }
    }
}

TEST(InputTimelineTest, DeepOrRepeatedValuesAreRefusedWithAShortMessage) {
    // Far more nesting than kMaxDepth allows, tried as the whole document and inside an entry,
    // where the depth limit must stop it before the entry is looked at.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The fourth case sits exactly on the limit: the list, the entry object and six inner arrays
    // make 8 levels, so it parses as JSON and fails on the value of "key" instead. In the fifth,
    // the quoted excerpt is cut to a quote mark, 56 letters and three dots. 1e39 is beyond the
    // largest float, about 3.4e38.
    const std::pair<std::string, std::string> cases[] = {
        {deep, "nested deeper than 8 levels"},
        {R"([{"t": 1, "pointer": )" + deep + R"(, "x": 1, "y": 2}])", "nested deeper than 8 levels"},
        {R"([{"t": 1, "key": )" + deep + R"(, "name": "Q"}])", "nested deeper than 8 levels"},
        {R"([{"t": 1, "key": [[[[[[1]]]]]], "name": "Q"}])",
         R"(entry 0 (t 1): "key" must be "down" or "up", got [[[[[[1]]]]]])"},
        {R"([{"t": 1, "pointer": ")" + std::string(500, 'p') + R"(", "x": 1, "y": 2}])",
         "got \"" + std::string(56, 'p') + "..."},
        {R"([{"t": 1, "t": 5, "key": "down", "name": "Q"}])", R"(the key "t" appears twice in one object)"},
        {R"([{"t": 1, "pointer": "down", "x": 1e39, "y": 2}])",
         R"(entry 0 (t 1): "x" must be a number within float range)"},
    };
    for (const auto& [text, message] : cases) {
        try {
            InputTimeline::Parse(text);
            ADD_FAILURE() << text.substr(0, 80) << " parsed";
        } catch (const InputTimelineError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            // The size limit shows that a huge value is not copied whole into the message.
            EXPECT_LT(std::string(e.what()).size(), 200u);
        }
    }
}

TEST(InputTimelineTest, HugeOrEndlessFilesAreRefusedUnread) {
    // Reading /dev/zero would never come to an end, so it has to be refused by its file type and
    // not by its size.
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file (a named pipe or a device)"},
        {"/nonexistent/timeline.json", "/nonexistent/timeline.json: cannot read the file"},
    };
    for (const auto& [file, message] : cases) {
        try {
            InputTimeline::Load(file);
            ADD_FAILURE() << file << " loaded";
        } catch (const InputTimelineError& e) {
            // Compares the full text, which also checks that Load puts the path in front once and
            // not twice.
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(InputTimelineTest, PlaysEachEntryAtTheFirstFrameAtOrAfterItsTime) {
    World world;
    Input input(world);
    // The entries are out of order on purpose: "first" has the smallest time but is listed third,
    // so it runs first only if Parse sorts.
    InputTimeline timeline = InputTimeline::Parse(R"([
        {"t": 0.05, "command": "second"},
        {"t": 0.05, "pointer": "down", "x": 270, "y": 700},
        {"t": 0.0, "command": "first"},
        {"t": 0.1, "key": "down", "name": "Q"},
        {"t": 0.15, "key": "up", "name": "Q"}])");
    std::vector<std::pair<std::string, int64_t>> commands;
    timeline.Attach(world, input, [&](const std::string& c) {
        commands.push_back({c, world.time().frameCount});
    });
    // -1 stands for "not seen", so an event that never arrives fails the checks below.
    int64_t downFrame = -1, keyFrame = -1, upFrame = -1;
    // Twelve frames reach 0.2 seconds, past the last entry at 0.15.
    for (int i = 0; i < 12; ++i) {
        world.Frame(1.0f / 60);
        if (input.GetPointerDown()) downFrame = world.time().frameCount;
        if (input.GetKeyDown("Q")) keyFrame = world.time().frameCount;
        if (input.GetKeyUp("Q")) upFrame = world.time().frameCount;
    }
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], (std::pair<std::string, int64_t>{"first", 1}));
    // Frame n runs at n/60 seconds, so 0.05 falls on frame 3, 0.1 on frame 6 and 0.15 on frame 9.
    // The entry at 0 plays in frame 1, the first there is.
    EXPECT_EQ(commands[1], (std::pair<std::string, int64_t>{"second", 3}));
    EXPECT_EQ(downFrame, 3);
    EXPECT_EQ(keyFrame, 6);
    EXPECT_EQ(upFrame, 9);
    EXPECT_EQ(timeline.remaining(), 0u);
}

TEST(InputTimelineTest, FocusEntriesReachTheInputForOneFrameEach) {
    World world;
    Input input(world);
    InputTimeline timeline = InputTimeline::Parse(R"([
        {"t": 0.05, "focus": "lost"}, {"t": 0.1, "focus": "lost"}, {"t": 0.15, "focus": "gained"}])");
    // The empty function is allowed: Play tests it before running a command.
    timeline.Attach(world, input, {});
    std::string seen;
    for (int i = 0; i < 12; ++i) {
        world.Frame(1.0f / 60);
        // Adds one character per frame. The edge flags are tested before the lasting state, so L
        // and G mark the frame of a change, while '.' and '_' show focus held or missing in
        // between.
        seen += input.GetFocusLost() ? 'L' : input.GetFocusGained() ? 'G' : input.hasFocus() ? '.' : '_';
    }
    // Lost once (a second loss changes nothing), away until it comes back.
    EXPECT_EQ(seen, "..L_____G...");
}

TEST_F(InputTest, WhileTheWorldIsPausedTouchMapsGetReleasesOnly) {
    auto map = input.CreateTouchMap();
    map->Enable();
    InputAction* press = map->FindAction("TouchPress");
    ASSERT_NE(press, nullptr);
    world.SetPaused(true);
    input.QueuePointer(PointerEvent::Down, 10, 10);
    Step();
    EXPECT_TRUE(input.GetPointer());  // the UI still sees the finger
    EXPECT_FALSE(press->IsPressed());
    // The finger is lifted before the pause ends, so the next down event is a fresh press and not
    // the rest of the one the map ignored.
    input.QueuePointer(PointerEvent::Up, 10, 10);
    Step();
    world.SetPaused(false);
    input.QueuePointer(PointerEvent::Down, 10, 10);
    Step();
    EXPECT_TRUE(press->IsPressed());
    // The other half of the rule: a press that began before the pause must still be able to end
    // during it.
    world.SetPaused(true);
    input.QueuePointer(PointerEvent::Up, 10, 10);
    Step();
    EXPECT_FALSE(press->IsPressed()) << "a finger lifted during the pause is not left held";
}

}  // namespace
