// The shell's event names are constants shared by publisher and subscriber: a listener that names
// the constant hears what the shell publishes, with the arguments it reads by host::Arg.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/Subscription.h"
#include "shell/ShellEvents.h"
#include "shell/tests/ShellFixture.h"

namespace shelltest {
namespace {

using Vantoro::ManagerFramework::Subscription;

// What the probes heard, in order: the event and its arguments.
std::vector<std::string> heard;

void HeardGameOver(host::Args args) {
    heard.push_back("over " + std::to_string(host::Arg(args, 0).AsBool()) + " " +
                    std::to_string(host::Arg(args, 1).AsFloat()));
}
void HeardStart(host::Args) {
    heard.push_back("start");
}
void HeardFinish(host::Args args) {
    heard.push_back("finish " + std::to_string(host::Arg(args, 0).AsBool()));
}

class ShellEventsTest : public ::testing::Test {
protected:
    ShellEventsTest() { heard.clear(); }
    ~ShellEventsTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir = FreshDataDir();
};

TEST_F(ShellEventsTest, EveryNameIsItsOwnEvent) {
    std::set<uint32_t> ids;
    std::set<std::string> names;
    for (const ShellEvents::EventName* e : ShellEvents::All()) {
        ids.insert(e->id());
        names.insert(std::string(e->name()));
        EXPECT_EQ(ShellEvents::EventName(e->name()).id(), e->id()) << e->name();
    }
    EXPECT_EQ(ids.size(), ShellEvents::All().size());
    EXPECT_EQ(names.size(), ShellEvents::All().size());
}

// A listener subscribed by the constant hears the game start, the level's end and the game over
// that the real managers publish; a name spelt differently on either side ("GameStatus_Gameover")
// hears nothing and fails here.
TEST_F(ShellEventsTest, ListenersByConstantHearWhatTheShellPublishes) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.game->Subscribe(ShellEvents::GameStatus_Start, Subscription::Of<&HeardStart>());
    s.game->Subscribe(ShellEvents::GameStatus_GameOver, Subscription::Of<&HeardGameOver>());
    s.levelManager->Subscribe(ShellEvents::FinishLevel, Subscription::Of<&HeardFinish>());
    s.Frames(1);
    s.Tap();
    s.Frames(3);
    s.levelManager->levelActor->FinishLevel(true, 0.25f);
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "finish 1", "over 1 " + std::to_string(0.25f)}));
}

}  // namespace
}  // namespace shelltest
