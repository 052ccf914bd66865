/*
 * Drives a Console through its text commands against a small live scene, then checks both the
 * returned Result and the state left behind. The fixture loads the scene and steps one frame;
 * commands go in through Execute or ExecuteAll, and their effects are read back from components,
 * from StateDump, from Input or from disk. Destroyed objects, keys and taps are looked at only
 * after a further world.Frame. The dump tests write real files relative to the working directory
 * and remove them when they finish.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SceneTestSupport.h"
#include "demo/DemoCounter.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/scene/Console.h"
#include "host/scene/ObjectPath.h"
#include "host/scene/StateDump.h"

using namespace host;
using demo::DemoCounter;
using namespace scenetest;

namespace {

// The shape matters to the tests: a single DemoCounter lets commands name it by class alone, two
// Probes make "Probe.count" ambiguous, and the space in the zone names forces paths to be quoted.
const char* kScene = R"({"objects": [
  {"name": "Managers", "components": [{"type": "DemoCounter", "fields": {"counting": false}}]},
  {"name": "Level", "children": [
    {"name": "Zone A", "components": [{"type": "Spin"}, {"type": "Probe"}]},
    {"name": "Zone B", "components": [{"type": "Probe"}]}
  ]}]})";

// Input and Console are tied together only through the world they are both given, which the base
// class supplies and which therefore outlives them.
class ConsoleTest : public SceneTest {
protected:
    ConsoleTest() : input(world), console(world) {
        Load(kScene);
        // One frame lets the begin hooks run, so that each test starts from a settled scene.
        world.Frame(1.0f / 60);
    }
    Input input;
    Console console;
};

TEST_F(ConsoleTest, SetThenGetRoundTripsEveryFieldType) {
    struct Case {
        const char* field;
        const char* value;
        const char* shown;  // what get prints
    };
    // The type of the field decides how the text is read: 12 given to label stays a string, a tint
    // of three numbers gets alpha 1.0, and 2 given to mode is shown by its name, "Done". A
    // component reference is shown with its class, so "Level/Zone A" comes back as "Level/Zone
    // A#Spin".
    const Case cases[] = {
        {"counting", "true", "true"},
        {"frames", "42", "42"},
        {"quitAfter", "2.5", "2.5"},
        {"lastRoll", "0.1", "0.1"},
        {"label", "hello world", "\"hello world\""},
        {"label", "\"quoted; text\"", "\"quoted; text\""},
        {"label", "12", "\"12\""},
        {"lastTap", "[270, 700]", "[270.0,700.0]"},
        {"offset", "[1, -2, 3.5]", "[1.0,-2.0,3.5]"},
        {"facing", "[0, 90, 0]", "[0.0,90.0,0.0]"},
        {"tint", "[1, 0.5, 0]", "[1.0,0.5,0.0,1.0]"},
        {"mode", "2", "\"Done\""},
        {"mode", "Counting", "\"Counting\""},
        {"mode", "\"Idle\"", "\"Idle\""},
        {"target", "\"Level/Zone B\"", "\"Level/Zone B\""},
        {"target", "null", "null"},
        {"spinner", "\"Level/Zone A#Spin\"", "\"Level/Zone A#Spin\""},
        {"spinner", "\"Level/Zone A\"", "\"Level/Zone A#Spin\""},
        {"history", "[3, 1, 2]", "[3,1,2]"},
        {"watched", "[\"Level/Zone A\", \"Managers\"]", "[\"Level/Zone A\",\"Managers\"]"},
        {"prefab", "\"templates/box.json\"", "\"templates/box.json\""},
        {"material", "\"materials/red.json\"", "\"materials/red.json\""},
        {"material", "null", "null"},
    };
    // All rows write to the same counter, so a later row for label, mode or target overwrites the
    // earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string field = std::string("DemoCounter.") + c.field;
        // Set names the class alone while get below names the object too; both must reach the same
        // component.
        Console::Result set = console.Execute("set " + field + " " + c.value);
        EXPECT_TRUE(set.ok) << set.output;
        Console::Result get = console.Execute("get Managers.DemoCounter." + std::string(c.field));
        EXPECT_TRUE(get.ok) << get.output;
        EXPECT_EQ(get.output, "Managers.DemoCounter." + std::string(c.field) + " = " + c.shown);
    }
}

TEST_F(ConsoleTest, ErrorsAreLoggedAndChangeNothing) {
    auto* counter = FindObjectByPath(world, "Managers")->GetComponent<DemoCounter>();
    counter->offset = {1, 2, 3};
    // 200,000 characters nested 100,000 deep. Parsing this with one call per bracket could exhaust
    // the stack, so it has to come back as an ordinary error.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The numeric rows sit on different limits: 1e39 fits a double but not a float, whose largest
    // value is about 3.4e38; 1e20 fits a float but lies outside the teleport range; 100001 is just
    // past its edge. The offset row with "x" in the middle would show a partial write, because its
    // first element is a valid 9.
    const std::string bad[] = {
        "fly away",
        "set DemoCounter.offset " + deep,
        "set DemoCounter.history " + deep,
        "set DemoCounter.offset [1e39, 0, 0]",
        "set DemoCounter.quitAfter 1e39",
        "set DemoCounter.tint [1, 1, 1, -1e300]",
        "teleport Level 1e39 0 0",
        "teleport Level 1e20 0 1e20",  // a float, but far beyond any level
        "teleport Level 0 100001 0",
        "teleport Level nan 0 0",
        "teleport Level 0 0 -inf",
        "spawn templates/none.json 1e20 0 0",
        "get Nowhere.Spin.degreesPerSecond",
        "get Level/Zone A.Spin.speed",  // unquoted path with a space
        "get \"Level/Zone A.Spin.speed\"",
        "get Probe.count",  // two live ones
        "get Spinner.count",
        "set DemoCounter.offset [9, \"x\", 9]",
        "set DemoCounter.frames 1.5",
        "set DemoCounter.mode Finished",
        "set DemoCounter.mode 7",
        "set DemoCounter.target \"Level/Nowhere\"",
        "teleport Level 1 2",
        "teleport Level a b c",
        "spawn templates/none.json 0 0 0",
        "destroy Level/Nope",
        "click Level",
        "call Nobody.Nothing",
        "timescale -1",
        "dump /tmp/mechline-console-outside.json",
        "dump ../outside.json",
        "",
    };
    // A file left by an earlier run would make the exists check at the end fail.
    std::filesystem::remove("/tmp/mechline-console-outside.json");
    LogCapture logs;
    // No frame may run between this snapshot and the one compared with it, because the text
    // includes the world's time.
    std::string before = StateDump::Text(world, &assets);
    for (const std::string& line : bad) {
        Console::Result r = console.Execute(line);
        EXPECT_FALSE(r.ok) << line.substr(0, 80);
        // The error must not echo the whole input, which matters for the two rows holding the deep
        // brackets.
        EXPECT_LT(r.output.size(), 300u) << r.output.substr(0, 300);
    }
    // The total must equal the number of rows, so the empty line has to log an error as well.
    EXPECT_EQ(logs.Count(LogType::Error), std::size(bad));
    EXPECT_EQ(StateDump::Text(world, &assets), before);
    EXPECT_EQ(counter->offset, (Vec3{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists("/tmp/mechline-console-outside.json"));
}

// A value can have the right type and still be refused by the class. The error names class, field
// and reason, and the old limit of 3 must still be in place afterwards, so a refused 0 may not
// stay in the field.
TEST_F(ConsoleTest, SetRefusesAValueTheClassCannotWorkWith) {
    Load(R"({"objects": [{"name": "C", "components": [{"type": "Checked", "fields": {"limit": 3}}]}]})");
    LogCapture logs;
    Console::Result r = console.Execute("set Checked.limit 0");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.output.find("Checked.limit: 0 must be above 0"), std::string::npos) << r.output;
    EXPECT_EQ(FindObjectByPath(world, "C")->GetComponent<Checked>()->limit, 3);
    EXPECT_TRUE(console.Execute("set Checked.limit 5").ok);
    EXPECT_EQ(FindObjectByPath(world, "C")->GetComponent<Checked>()->limit, 5);
}

TEST_F(ConsoleTest, ObjectCommands) {
    EXPECT_TRUE(console.Execute("teleport \"Level/Zone B\" 1 2 3").ok);
    EXPECT_EQ(FindObjectByPath(world, "Level/Zone B")->transform().position(), (Vec3{1, 2, 3}));
    // Both ends of the allowed range are themselves accepted.
    EXPECT_TRUE(console.Execute("teleport \"Level/Zone B\" -100000 0 100000").ok);
    EXPECT_EQ(console.Execute("teleport Level 1e20 0 0").output,
              "teleport: x y z must be numbers from -100000 to 100000");

    Console::Result spawned = console.Execute("spawn templates/box.json 4 0 -4");
    ASSERT_TRUE(spawned.ok) << spawned.output;
    // The spawned object carries the name of the template's root, "Box", and lands at the top
    // level of the world.
    GameObject* box = FindObjectByPath(world, "Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->transform().position(), (Vec3{4, 0, -4}));
    // The reference inside the template has to point at the Inner of this copy, not at the one in
    // the stored template.
    EXPECT_EQ(box->GetComponent<Probe>()->other.Get(), FindObjectByPath(world, "Box/Inner"));

    EXPECT_TRUE(console.Execute("destroy Box").ok);
    world.Frame(1.0f / 60);
    EXPECT_EQ(FindObjectByPath(world, "Box"), nullptr);

    EXPECT_TRUE(console.Execute("timescale 0.5").ok);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
    EXPECT_TRUE(console.Execute("quit").ok);
    EXPECT_TRUE(world.quitRequested());
}

// ExecuteAll splits the line at the semicolon and runs both commands. The next frame sees the
// press, and the frame after it sees the release, without any command to let go.
TEST_F(ConsoleTest, KeyAndTapLastOneFrame) {
    EXPECT_TRUE(console.ExecuteAll("key Q; tap 270 700"));
    world.Frame(1.0f / 60);
    EXPECT_TRUE(input.GetKeyDown("Q"));
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.pointerPosition(), (Vec2{270, 700}));
    world.Frame(1.0f / 60);
    EXPECT_FALSE(input.GetKey("Q"));
    EXPECT_TRUE(input.GetKeyUp("Q"));
    EXPECT_TRUE(input.GetPointerUp());
}

TEST_F(ConsoleTest, ClickAndCallGoThroughTheirHooks) {
    std::string clicked;
    // The handler answers with an empty string to accept the click; other text makes the command
    // fail, as for Managers.
    console.SetClickHandler([&](GameObject& o) -> std::string {
        clicked = o.Path();
        return o.name() == "Managers" ? "Managers is not a button" : "";
    });
    EXPECT_TRUE(console.Execute("click \"Level/Zone A\"").ok);
    EXPECT_EQ(clicked, "Level/Zone A");
    EXPECT_FALSE(console.Execute("click Managers").ok);

    int calls = 0;
    Console::RegisterCall("LevelManager.Debug_LevelComplete", [&] { ++calls; });
    EXPECT_TRUE(console.Execute("call LevelManager.Debug_LevelComplete").ok);
    EXPECT_EQ(calls, 1);
    // Calls are registered statically, not per console, so the entry would outlive this test while
    // its lambda still refers to the local counter.
    Console::UnregisterCall("LevelManager.Debug_LevelComplete");
    EXPECT_FALSE(console.Execute("call LevelManager.Debug_LevelComplete").ok);
}

TEST_F(ConsoleTest, DumpWritesTheStateBelowTheWorkingDirectory) {
    // Clearing the path first proves that the file read below was written by this command.
    std::filesystem::remove("console-dump.json");
    ASSERT_TRUE(console.Execute("dump console-dump.json").ok);
    std::ifstream in("console-dump.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file must match the text exactly; no frame runs in between, so the time in both is the
    // same.
    EXPECT_EQ(text, StateDump::Text(world, &assets));
    std::filesystem::remove("console-dump.json");
}

TEST_F(ConsoleTest, DumpNeverWritesThroughASymbolicLink) {
    namespace fs = std::filesystem;
    // The process id keeps runs that happen at the same time from sharing this folder.
    const fs::path outside = fs::temp_directory_path() / ("mechline-outside-" + std::to_string(::getpid()));
    fs::create_directories(outside);
    { std::ofstream(outside / "target.json") << "precious"; }
    fs::remove_all("dumps");
    fs::create_directories("dumps/real");
    // Three kinds of link are covered: a folder on the way to the file, the file itself, and a
    // link whose target does not exist yet. Writing through the last one would create new.json
    // outside.
    fs::create_symlink(outside, "dumps/away");
    fs::create_symlink(outside / "target.json", "dumps/real/file.json");
    fs::create_symlink(outside / "new.json", "dumps/dangling.json");
    for (const char* line :
         {"dump dumps/away/target.json", "dump dumps/real/file.json", "dump dumps/dangling.json"}) {
        Console::Result r = console.Execute(line);
        EXPECT_FALSE(r.ok) << line;
        EXPECT_NE(r.output.find("symbolic link"), std::string::npos) << r.output;
    }
    // Opening the target for writing would already have emptied it, so intact content shows that
    // the refusal came before the open.
    std::ifstream in(outside / "target.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "precious");
    EXPECT_FALSE(fs::exists(outside / "new.json"));
    // Plain folders are fine.
    EXPECT_TRUE(console.Execute("dump dumps/real/state.json").ok);
    EXPECT_TRUE(fs::is_regular_file("dumps/real/state.json"));
    // Removing the tree deletes the links themselves and does not follow them.
    fs::remove_all("dumps");
    fs::remove_all(outside);
}

TEST_F(ConsoleTest, StateDumpWritesReferencesAsPaths) {
    auto* counter = FindObjectByPath(world, "Managers")->GetComponent<DemoCounter>();
    GameObject* zoneB = FindObjectByPath(world, "Level/Zone B");
    counter->target = zoneB->ref();
    counter->watched = {zoneB->ref(), FindObjectByPath(world, "Level")->ref()};
    counter->prefab.path = "templates/box.json";
    counter->prefab.root = assets.LoadTemplate("templates/box.json").ref();
    // The references were set while Zone B was alive. Once it is gone they must be dumped as null,
    // and the watched list keeps its length, giving [null, "Level"].
    world.Destroy(*zoneB);
    world.Frame(1.0f / 60);
    // Set after the frame, so that nothing a frame does to the counter can change it before the
    // dump.
    counter->lastRoll = 0.1f;

    Json dump = StateDump::Build(world, &assets);
    const Json& objects = dump["objects"];
    ASSERT_EQ(objects.size(), 3u);  // Managers, Level, Level/Zone A; storage left out
    EXPECT_EQ(objects[2]["path"], "Level/Zone A");
    const Json& fields = objects[0]["components"][0]["fields"];
    EXPECT_TRUE(fields["target"].is_null());
    EXPECT_EQ(fields["watched"], Json::parse(R"([null, "Level"])"));
    EXPECT_EQ(fields["prefab"], "templates/box.json");
    // Widened to a double, 0.1f would print as 0.10000000149011612; the dump has to give the short
    // form.
    EXPECT_EQ(fields["lastRoll"].dump(), "0.1");
    EXPECT_EQ(objects[2]["components"][1]["type"], "Probe");
    std::string text = StateDump::Text(world, &assets);
    // The time is the first key in the text.
    EXPECT_EQ(text.rfind("{\"time\": ", 0), 0u);
}

}  // namespace
