// The recorder writes each applied event and command at the time of the frame it acts in, and a
// timeline of them plays the same events in the same frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/input/InputRecorder.h"
#include "host/input/InputTimeline.h"

namespace host {
namespace {

constexpr float kFrame = 1.0f / 60;

// What an Input applied, frame by frame ("3 key q down").
struct Seen {
    std::vector<std::string> lines;
    void Watch(World& world, Input& input) {
        input.SetObserver([&world, this](const Input::Event& e) {
            std::string what = e.type == Input::Event::Type::Key ? "key " + e.key + (e.down ? " down" : " up")
                               : e.type == Input::Event::Type::Pointer
                                   ? "pointer " + std::to_string(int(e.pointer))
                               : e.type == Input::Event::Type::Stick ? "stick " + std::to_string(e.x)
                                                                     : std::string("focus");
            lines.push_back(std::to_string(world.time().frameCount) + " " + what);
        });
    }
};

TEST(InputRecorder, ATimelineOfTheRecordingPlaysTheSameEventsInTheSameFrames) {
    std::vector<std::string> original, commands;
    Json timeline;
    std::vector<std::string> exec;
    {
        World world;
        Input input(world);
        InputRecorder recorder(world, input, 0);
        recorder.Command("set A.b.c 1");  // before the first frame
        recorder.Command("get A.b.c");    // only looks
        input.QueueKeyPress("Q");         // down now, up the frame after
        world.Frame(kFrame);
        input.QueueTap(10, 20);
        input.QueueStick(0.5f, -1);
        world.Frame(kFrame);
        recorder.Command("quit");  // between two frames: acts before the next
        world.Frame(kFrame);
        input.QueueFocus(false);
        world.Frame(kFrame);
        ASSERT_TRUE(recorder.complete());
        exec = recorder.exec();
        timeline = recorder.TimelineJson();
        // What the recording saw, from its entries' times.
        for (const auto& e : recorder.entries()) original.push_back(std::to_string(e.t));
    }
    EXPECT_EQ(exec, std::vector<std::string>{"set A.b.c 1"});
    ASSERT_EQ(timeline.size(), 7u) << timeline.dump();  // Q down, Q up, tap down, stick, tap up, quit, focus

    World world;
    Input input(world);
    Seen seen;
    seen.Watch(world, input);
    InputTimeline replay = InputTimeline::Parse(Json{{"exec", exec}, {"input", timeline}}.dump());
    EXPECT_EQ(replay.settings().exec, exec);
    replay.Attach(world, input, [&](const std::string& cmd) {
        commands.push_back(std::to_string(world.time().frameCount) + " " + cmd);
    });
    for (int f = 0; f < 5; ++f) world.Frame(kFrame);
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"1 key q down", "2 key q up", "2 pointer 0",
                                                    "2 stick 0.500000", "3 pointer 2", "4 focus"}));
    EXPECT_EQ(commands, std::vector<std::string>{"3 quit"}) << "between frames 2 and 3: at the start of 3";
}

TEST(InputRecorder, AWindowKeepsOnlyTheLastSeconds) {
    World world;
    Input input(world);
    InputRecorder recorder(world, input, 1.0);
    for (int f = 0; f < 180; ++f) {
        input.QueueKey("A", f % 2 == 0);
        world.Frame(kFrame);
    }
    EXPECT_FALSE(recorder.complete());
    ASSERT_FALSE(recorder.entries().empty());
    EXPECT_GE(recorder.entries().front().t, world.time().unscaledTime - 1.0 - 1e-6);
    EXPECT_LE(recorder.entries().size(), 62u);
}

}  // namespace
}  // namespace host
