/*
 * Checks how a component class hands out its one instance, through Singleton, which finds or
 * creates it, and SceneInstanceHelper, which only finds it, and how a debug timer logs when its
 * scope ends. The instance tests build a host::World, call Instance() on a class of their own,
 * then compare pointers, count objects or read captured log lines. Where a log is checked, the
 * LogCapture starts just before the step under test, so earlier output stays out of the counts.
 */
#include "framework/Singleton.h"

#include <gtest/gtest.h>

#include "framework/DebugExtensions.h"
#include "framework/SceneInstanceHelper.h"
#include "framework/TimedDebugOperation.h"
#include "host/core/Log.h"
#include "host/core/StdRegex.h"
#include "host/core/World.h"

namespace Vantoro::Helpers {
// Singleton state is per class for the whole process, so each test has its own class.
class MadeOnDemand : public Singleton<MadeOnDemand> {};
class FoundInScene : public Singleton<FoundInScene> {};
class GoneForGood : public Singleton<GoneForGood> {};
class QuitForGood : public Singleton<QuitForGood> {};
class Placed : public SceneInstanceHelper<Placed> {};
class Doubled : public SceneInstanceHelper<Doubled> {};
}  // namespace Vantoro::Helpers

namespace {

using namespace Vantoro::Helpers;
using namespace Vantoro::Utils;

int CountObjectsNamed(host::World& world, const std::string& name) {
    int n = 0;
    world.VisitObjects(true, [&](host::GameObject& o) {
        // The comparison adds 1 for a match and 0 otherwise.
        n += o.name() == name;
        return true;
    });
    return n;
}

TEST(Singleton, MadeOnceOnDemandAndNamedAfterItsClass) {
    host::World world;
    MadeOnDemand* first = MadeOnDemand::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MadeOnDemand::Instance(), first);
    EXPECT_EQ(first->gameObject().name(), "Vantoro::Helpers::MadeOnDemand (Singleton)");
    EXPECT_EQ(CountObjectsNamed(world, "Vantoro::Helpers::MadeOnDemand (Singleton)"), 1);
    world.LoadScene("Next");
    world.Frame(1 / 60.f);
    EXPECT_EQ(MadeOnDemand::Instance(), first) << "survives scene loads";
}

TEST(Singleton, UsesOneAlreadyInTheScene) {
    host::World world;
    FoundInScene* placed = world.CreateObject("Placed").AddComponent<FoundInScene>();
    EXPECT_EQ(FoundInScene::Instance(), placed);
    // A zero count shows that the lookup did not also make an object under the generated name.
    EXPECT_EQ(CountObjectsNamed(world, "Vantoro::Helpers::FoundInScene (Singleton)"), 0);
}

TEST(Singleton, NoneAfterTheInstanceWasDestroyed) {
    host::World world;
    GoneForGood* instance = GoneForGood::Instance();
    ASSERT_NE(instance, nullptr);
    world.Destroy(instance->gameObject());
    // Destruction is queued until a frame runs, so the lookup below has to come after this one.
    world.Frame(1 / 60.f);
    host::LogCapture console;
    EXPECT_EQ(GoneForGood::Instance(), nullptr);
    EXPECT_TRUE(console.Contains(
        "[Singleton] Instance 'Vantoro::Helpers::GoneForGood' already destroyed. Returning null."));
    EXPECT_EQ(console.Count(host::LogType::Warning), 1u);
    EXPECT_EQ(CountObjectsNamed(world, "Vantoro::Helpers::GoneForGood (Singleton)"), 0)
        << "nothing new is made";
}

TEST(Singleton, NoneOnceTheApplicationQuits) {
    {
        // This world ends with the block, before the next one is made; what Quit() left behind in
        // the class must outlast it.
        host::World world;
        ASSERT_NE(QuitForGood::Instance(), nullptr);
        world.Quit();
    }
    host::World next;
    host::LogCapture console;
    EXPECT_EQ(QuitForGood::Instance(), nullptr);
    EXPECT_EQ(console.Count(host::LogType::Warning), 1u);
}

TEST(SceneInstanceHelper, FindsButNeverCreates) {
    host::World world;
    // Asked before any Placed exists. The empty result must not stick, since the same call has to
    // find the component added below.
    EXPECT_EQ(Placed::Instance(), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
    Placed* p = world.CreateObject("P").AddComponent<Placed>();
    EXPECT_EQ(Placed::Instance(), p);
}

TEST(SceneInstanceHelper, TwoInTheSceneIsAnError) {
    host::World world;
    Doubled* a = world.CreateObject("A").AddComponent<Doubled>();
    Doubled* b = world.CreateObject("B").AddComponent<Doubled>();
    host::LogCapture console;
    Doubled* found = Doubled::Instance();
    // Either of the two is accepted, because which one the search meets first is not part of the
    // contract.
    EXPECT_TRUE(found == a || found == b);
    ASSERT_EQ(console.Count(host::LogType::Error), 1u);
    EXPECT_EQ(
        console.lines()[0].text,
        "[SceneInstanceHelper] Something went really wrong  - there should never be more than 1 same script! "
        "Reopening the scene might fix it.");
    // Both components still exist, so a second search would report the error again. An empty log
    // after this shows that the stored result was used.
    console.Clear();
    EXPECT_EQ(Doubled::Instance(), found) << "stored";
    EXPECT_TRUE(console.lines().empty());
}

TEST(TimedDebug, WritesTheElapsedTimeAtTheEndOfItsScope) {
    host::LogCapture console;
    {
        // The timer needs a name: a discarded temporary would end with this statement and write
        // its line before the check that nothing is logged yet.
        auto timer = DebugExtensions::TimedDebug(DebugLogType::Warning, "Level build");
        EXPECT_TRUE(console.lines().empty());
    }
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0].type, host::LogType::Warning);
    // The elapsed time differs between runs, so only its form is checked. The character set also
    // admits exponents, as in 1.2e-05.
    EXPECT_TRUE(
        std::regex_match(console.lines()[0].text, std::regex(R"(Level build completed in [0-9.e+-]+ ms)")))
        << console.lines()[0].text;

    struct Case {
        DebugLogType type;
        host::LogType written;
    };
    // Assert and Exception have no level of their own here: both must come out as Error.
    for (Case c :
         {Case{DebugLogType::Log, host::LogType::Info}, Case{DebugLogType::Error, host::LogType::Error},
          Case{DebugLogType::Assert, host::LogType::Error},
          Case{DebugLogType::Exception, host::LogType::Error}}) {
        // Each pass starts from an empty log, so its single line is at index 0.
        console.Clear();
        { TimedDebugOperation op(c.type, "x"); }
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_EQ(console.lines()[0].type, c.written);
    }
    // A fixed duration allows an exact comparison, which the measured times above do not.
    EXPECT_EQ(TimedDebugOperation::FormatLine("Load", 12.5f), "Load completed in 12.5 ms");
}

}  // namespace
