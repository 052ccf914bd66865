/*
 * Exercises the core manager against small host worlds: how its single object appears, how it
 * keeps managers by type, how it names a calling function and what it logs. The instance belongs
 * to the world in scope, so each test that needs one declares its own world before calling
 * Instance_(). Destruction is observed by running a frame and then asking a host::Ref. The log
 * tests add a temporary data directory, a logging switch and a console capture, and close the
 * world in an inner scope before reading the results.
 */
#include "framework/CoreManager.h"

#include <gtest/gtest.h>

#include <source_location>

#include "framework/Manager.h"
#include "framework/tests/FrameworkTestSupport.h"
#include "host/core/Log.h"
#include "host/core/StdRegex.h"
#include "host/core/World.h"

namespace {

using namespace Vantoro::ManagerFramework;
using fwtest::ShowLogs;
using fwtest::TempDataDir;

// Two empty types are enough because the registry is keyed by manager type: one gets registered,
// the other stands for a type with no entry.
class CoreTestManager : public Manager<CoreTestManager> {};
class OtherTestManager : public Manager<OtherTestManager> {};

// Counts the visited objects whose name equals the given one; the comparison adds 0 or 1. Tests
// use it to tell an object made by Instance_() from one they placed themselves.
int CountNamed(host::World& world, const std::string& name) {
    int n = 0;
    world.VisitObjects(true, [&](host::GameObject& o) {
        n += o.name() == name;
        return true;
    });
    return n;
}

TEST(CoreManager, InstanceCreatesOneObjectOnDemand) {
    host::World world;
    // These two checks must precede the first Instance_() call, which creates the object and would
    // make both fail.
    EXPECT_FALSE(CoreManager::IsInitialized());
    EXPECT_EQ(CountNamed(world, "[CoreManager]"), 0) << "IsInitialized must not create";

    CoreManager& first = CoreManager::Instance_();
    CoreManager& second = CoreManager::Instance_();
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(CoreManager::IsInitialized());
    EXPECT_EQ(CountNamed(world, "[CoreManager]"), 1);
    EXPECT_EQ(first.gameObject().sceneId(), host::World::kDontDestroyOnLoadScene);

    // The object sits in the scene kept across loads, so the same address must come back
    // afterwards. A count of one also rules out a replacement made beside it.
    world.LoadScene("Next");
    world.Frame(1 / 60.f);
    EXPECT_EQ(&CoreManager::Instance_(), &first) << "survives scene loads";
    EXPECT_EQ(CountNamed(world, "[CoreManager]"), 1);
}

TEST(CoreManager, InstanceUsesOnePlacedInTheScene) {
    host::World world;
    // The placed object is named "Core", so a zero count of "[CoreManager]" shows that Instance_()
    // adopted this component and made no object of its own.
    CoreManager* placed = world.CreateObject("Core").AddComponent<CoreManager>();
    EXPECT_EQ(&CoreManager::Instance_(), placed);
    EXPECT_EQ(CountNamed(world, "[CoreManager]"), 0);
}

TEST(CoreManager, SecondInstanceDestroysItselfAndKeepsTheRegistry) {
    host::World world;
    // An active manager registers itself, so no RegisterManager_ call is needed here; the lookup
    // below already finds it.
    CoreTestManager* manager = world.CreateObject("M").AddComponent<CoreTestManager>();
    CoreManager& core = CoreManager::Instance_();
    ASSERT_EQ(core.GetManager_<CoreTestManager>(), manager);

    // Held by host::Ref because the frame destroys this component. A plain pointer would dangle by
    // the time alive() is asked.
    host::Ref<CoreManager> newcomer = world.CreateObject("Late").AddComponent<CoreManager>();
    world.Frame(1 / 60.f);
    EXPECT_FALSE(newcomer.alive());
    EXPECT_EQ(&CoreManager::Instance_(), &core);
    EXPECT_EQ(core.GetManager_<CoreTestManager>(), manager);
    // The count still being one shows that the duplicate neither cleared nor added to the
    // surviving instance's registry on its way out.
    EXPECT_EQ(core.managerCount(), 1u);
}

TEST(CoreManager, RegisterManagerOncePerType) {
    host::World world;
    // Both stay inactive so that their creation hooks do not register them first. The explicit
    // calls below then decide which one is accepted.
    auto& a = fwtest::MakeInactive<CoreTestManager>(world, "A", [](auto&) {});
    auto& b = fwtest::MakeInactive<CoreTestManager>(world, "B", [](auto&) {});
    CoreManager& core = CoreManager::Instance_();

    EXPECT_TRUE(core.RegisterManager_<CoreTestManager>(a));
    // The slot for this type is taken by a, so b is refused, stays unregistered and does not
    // replace a.
    EXPECT_FALSE(core.RegisterManager_<CoreTestManager>(b));
    EXPECT_TRUE(a.Registered());
    EXPECT_FALSE(b.Registered());
    EXPECT_EQ(core.GetManager_<CoreTestManager>(), &a);
    EXPECT_EQ(core.GetManager_<OtherTestManager>(), nullptr);
}

TEST(CoreManager, UnregisterManager) {
    host::World world;
    CoreTestManager* manager = world.CreateObject("M").AddComponent<CoreTestManager>();
    // Taken while the manager still exists, since the pointer itself may not be used after the
    // frame below.
    host::Ref<CoreTestManager> ref = manager;
    CoreManager& core = CoreManager::Instance_();

    core.UnregisterManager_<OtherTestManager>(nullptr);  // no entry: nothing happens
    EXPECT_EQ(core.managerCount(), 1u);

    // Unregistering clears the entry and also marks the manager for destruction. The object
    // remains readable until the next frame, which is why the checks through the pointer come
    // before Frame and those through references after it.
    core.UnregisterManager_<CoreTestManager>(manager);
    EXPECT_FALSE(manager->Registered());
    EXPECT_EQ(core.GetManager_<CoreTestManager>(), nullptr);
    EXPECT_TRUE(manager->destroying());
    world.Frame(1 / 60.f);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(CoreTestManager::Instance.alive());
}

TEST(CoreManager, TimeStampIsSortableWithDots) {
    // Fixed-width fields from year down to second make text order equal time order. Dots stand
    // where a clock time would have colons, and the log file test expects the same stamp as a file
    // name.
    EXPECT_TRUE(std::regex_match(CoreManager::GetDateTimeString_(),
                                 std::regex(R"(D\d{4}-\d\d-\d\dT\d\d\.\d\d\.\d\d)")));
}

TEST(CoreManager, DescribesTheCallingMember) {
    struct Case {
        const char* signature;
        const char* kind;
        const char* className;
        const char* member;
    };
    // Return type, parameters and the "[with T = ...]" tail must all be dropped. A constructor is
    // recognised when the member equals the last part of the class name without template
    // arguments, so Manager<T>::Manager counts and ~Foo does not. A lambda is reported as its
    // enclosing member, Bar. The comma and spaces inside Box<std::pair<int, int> > must not split
    // the class name.
    const Case cases[] = {
        {"void Vantoro::ManagerFramework::ManagerBase::Subscribe(std::string_view, const "
         "Vantoro::ManagerFramework::Subscription&, Vantoro::ManagerFramework::Priority)",
         "Method", "Vantoro::ManagerFramework::ManagerBase", "Subscribe"},
        {"bool Vantoro::ManagerFramework::Manager<T>::Init_() [with T = Game::GameManager]", "Method",
         "Vantoro::ManagerFramework::Manager<T>", "Init_"},
        {"Vantoro::ManagerFramework::Manager<T>::Manager() [with T = X]", "Constructor",
         "Vantoro::ManagerFramework::Manager<T>", "Manager"},
        {"Game::Foo::Foo(int)", "Constructor", "Game::Foo", "Foo"},
        {"Game::Foo::~Foo()", "Method", "Game::Foo", "~Foo"},
        {"int main()", "Method", "(global)", "main"},
        {"Game::Foo::Bar()::<lambda(int)>", "Method", "Game::Foo", "Bar"},
        {"std::vector<std::__cxx11::basic_string<char> > Game::Foo::Names() const", "Method", "Game::Foo",
         "Names"},
        {"static void {anonymous}::Helper::Run()", "Method", "{anonymous}::Helper", "Run"},
        {"virtual void Game::Box<std::pair<int, int> >::OnTick()", "Method",
         "Game::Box<std::pair<int, int> >", "OnTick"},
    };
    for (const Case& c : cases) {
        CoreManager::Caller caller = CoreManager::DescribeCaller_(c.signature);
        EXPECT_EQ(caller.kind, c.kind) << c.signature;
        EXPECT_EQ(caller.className, c.className) << c.signature;
        EXPECT_EQ(caller.member, c.member) << c.signature;
    }
}

struct MadeHere {
    CoreManager::Caller caller;
    // current() is evaluated in the constructor's own initializer list, so function_name() yields
    // the compiler's real text for a constructor. This checks the parser against more than the
    // hand-written signatures above.
    MadeHere() : caller(CoreManager::DescribeCaller_(std::source_location::current().function_name())) {}
};

TEST(CoreManager, DescribesARealConstructor) {
    MadeHere made;
    EXPECT_EQ(made.caller.kind, "Constructor");
    EXPECT_EQ(made.caller.member, "MadeHere");
}

TEST(CoreManagerLog, OffWritesNothingAnywhere) {
    TempDataDir dir;
    ShowLogs off(false);
    host::LogCapture console;
    {
        // The inner scope destroys the world before the checks, so creation, an explicit error, a
        // frame and shutdown are all covered by the silence expected below.
        host::World world;
        CoreManager::Instance_();
        CoreManager::Log(LogLevel::Error, "not written", host::Value(1));
        world.Frame(1 / 60.f);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Logs"));
    EXPECT_TRUE(console.lines().empty());
}

TEST(CoreManagerLog, FileHoldsHeaderAndEntries) {
    TempDataDir dir;
    ShowLogs on(true);
    host::LogCapture console;
    {
        // Leaving this scope shuts the instance down, which adds the "Shutdown." entry. Reading
        // the file inside the scope would miss it.
        host::World world;
        CoreManager::Instance_();
        CoreManager::Log(LogLevel::Warning, "with argument", host::Value(42));
        const host::Value pair[] = {host::Value("a"), host::Value(true)};
        CoreManager::Log(LogLevel::Error, "array", host::Args(pair));
        CoreManager::Log(LogLevel::Exception, "type", typeid(CoreTestManager));
    }
    ASSERT_TRUE(std::filesystem::is_directory(dir.path() / "Logs"));
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "Logs")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(D\d{4}-\d\d-\d\dT\d\d\.\d\d\.\d\d\.md)"))) << name;

    const std::string text = fwtest::ReadFile(files[0]);
    // Drops the three characters of ".md". The remaining stamp must equal the one in the file's
    // heading.
    const std::string stamp = name.substr(0, name.size() - 3);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means "starts
    // with".
    EXPECT_EQ(text.rfind("# " + stamp + "\n", 0), 0u) << text;

    // Time stamps aside, the file is exactly this.
    const std::string plain =
        std::regex_replace(text, std::regex(R"(D\d{4}-\d\d-\d\dT\d\d\.\d\d\.\d\d)"), "STAMP");
    // The TEST macro turns suite and test name into a class with a TestBody method, and the log
    // names that method as the caller. Renaming this test means changing this string too.
    const std::string test = "{anonymous}::CoreManagerLog_FileHoldsHeaderAndEntries_Test.TestBody";
    EXPECT_EQ(plain,
              "# STAMP\n"
              "### Info: Initialized.\n"
              "From `(Method) Vantoro::ManagerFramework::CoreManager.OnInit` at _STAMP_\n"
              "***\n"
              "### Warning: with argument\n"
              "From `(Method) " +
                  test +
                  "` at _STAMP_\n"
                  "```\n42\n```\n"
                  "***\n"
                  "### Error: array\n"
                  "From `(Method) " +
                  test +
                  "` at _STAMP_\n"
                  "```\n[a, True]\n```\n"
                  "***\n"
                  "### Exception: type\n"
                  "From `(Method) " +
                  test +
                  "` at _STAMP_\n"
                  "```\n(anonymous namespace)::CoreTestManager\n```\n"
                  "***\n"
                  "### Info: Shutdown.\n"
                  "From `(Method) Vantoro::ManagerFramework::CoreManager.OnDestroyed` at _STAMP_\n"
                  "***\n");

    // The console gets each whole entry at the matching level.
    ASSERT_EQ(console.lines().size(), 5u);
    // Five entries: the initialization notice, the three logged above and the shutdown notice.
    // Exception has no console type of its own in these expectations; entry 3 arrives as Error.
    EXPECT_EQ(console.lines()[0].type, host::LogType::Info);
    EXPECT_EQ(console.lines()[1].type, host::LogType::Warning);
    EXPECT_EQ(console.lines()[2].type, host::LogType::Error);
    EXPECT_EQ(console.lines()[3].type, host::LogType::Error);
    EXPECT_EQ(console.lines()[4].type, host::LogType::Info);
    EXPECT_NE(console.lines()[1].text.find("### Warning: with argument\n"), std::string::npos);
}

TEST(CoreManagerLog, UnknownLevelIsInformationWithItsNumber) {
    TempDataDir dir;
    ShowLogs on(true);
    host::LogCapture console;
    // The value 7 has no level name, so the heading shows the number itself and the console type
    // falls back to Info.
    CoreManager::Log(static_cast<LogLevel>(7), "odd");  // no instance yet: console only
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0].type, host::LogType::Info);
    EXPECT_EQ(console.lines()[0].text.rfind("### 7: odd\n", 0), 0u);
}

}  // namespace
