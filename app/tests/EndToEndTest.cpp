// Runs the real program headless and reads what it leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The code stays -1 when the program could not be started or did not exit normally, which no test
// expects. The output holds stdout and stderr together.
struct RunResult {
    int code = -1;
    std::string output;
};

// Makes one shell word of any text, since popen hands the command to a shell. Within single quotes
// only the quote itself is special, so it closes the string, adds an escaped quote and opens it
// again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Gives each test a fresh data directory and deletes it afterwards. The process id keeps test
// programs running side by side apart; tests within one process reuse the same name, so the
// destructor has to empty it before the next one starts.
class EndToEndTest : public ::testing::Test {
protected:
    EndToEndTest() {
        dir = fs::temp_directory_path() / ("mechline-e2e-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~EndToEndTest() override { fs::remove_all(dir); }

    // The game's program, and the same program with the demo components and the demo's assets.
    RunResult Mechline(const std::vector<std::string>& args) { return Run(MECHLINE_BINARY, args); }
    RunResult Demo(const std::vector<std::string>& args) { return Run(MECHLINE_DEMO_BINARY, args); }
    // `timeout SECONDS PROGRAM ARGS` runs PROGRAM with the data directory given too.
    RunResult Run(const std::string& binary, const std::vector<std::string>& args) {
        std::string cmd = Quote(binary);
        size_t first = 0;
        // The first two arguments belong to timeout itself and must come before --data-dir, which
        // is meant for the program: 'timeout' '60' 'PROGRAM' --data-dir 'DIR' and then the rest,
        // from index 2.
        if (binary == "timeout" && args.size() >= 2) {
            cmd += ' ' + Quote(args[0]) + ' ' + Quote(args[1]);
            first = 2;
        }
        cmd += " --data-dir ";
        cmd += Quote(dir.string());
        for (size_t i = first; i < args.size(); ++i) {
            const std::string& a = args[i];
            cmd += ' ';
            cmd += Quote(a);
        }
        // popen reads stdout alone, while usage errors go to stderr; without the redirect the
        // message checks would miss them.
        cmd += " 2>&1";
        RunResult run;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return run;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
        // pclose waits for the command and returns its wait status, so it comes after the loop has
        // read to the end of the output. A death by signal may also arrive as the shell's own exit
        // code, 128 plus the signal number, which matches no expected code either.
        int status = ::pclose(p);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    // Returns an empty string when the file cannot be opened, so a caller comparing two files must
    // also check that they have content.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The two --exec commands leave marks the first test looks for in the dump: the label e2e and
    // three spawned objects.
    std::vector<std::string> DemoArgs(const fs::path& dump, const std::string& seed = "7") {
        return {"--headless",
                "--scene",
                std::string(MECHLINE_SOURCE_DIR) + "/demo/assets/scenes/demo.json",
                "--seed",
                seed,
                "--input",
                data + "/demo_timeline.json",
                "--exec",
                "set DemoCounter.label \"e2e\"; set Level/Spawner.DemoSpawner.maxCount 3",
                "--dump-state",
                dump.string()};
    }
    // Returns a pointer into `dump`, valid only while that value lives unchanged, or null when no
    // object has the path. Callers assert on it before dereferencing.
    static const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }

    fs::path dir;
    std::string data = MECHLINE_APP_TEST_DATA;
};

// The arguments set neither --frames nor --seconds, so the run depends on the demo to end itself.
// At the default 1/60 s a frame, 3 s make 180 frames.
TEST_F(EndToEndTest, DemoRunsWithInputExecAndDump) {
    RunResult run = Demo(DemoArgs(dir / "a.json"));
    ASSERT_EQ(run.code, 0) << run.output;
    nlohmann::json dump = nlohmann::json::parse(Read(dir / "a.json"));
    EXPECT_EQ(dump["time"], 3.0);  // the demo quits itself after 3 s
    EXPECT_EQ(dump["frame"], 180);

    const nlohmann::json* managers = Object(dump, "Managers");
    ASSERT_TRUE(managers);
    // Components are read by position, so DemoCounter has to stay the first one on Managers.
    const auto& counter = (*managers)["components"][0];
    EXPECT_EQ(counter["type"], "DemoCounter");
    const auto& f = counter["fields"];
    EXPECT_EQ(f["label"], "e2e");  // --exec
    EXPECT_EQ(f["taps"], 1);       // pointer down at 0.5 s
    EXPECT_EQ(f["lastTap"], nlohmann::json::parse("[270.0, 700.0]"));
    EXPECT_EQ(f["presses"], 1);  // Q at 1.0 s
    EXPECT_EQ(f["history"], nlohmann::json::parse("[60]"));
    EXPECT_EQ(f["offset"], nlohmann::json::parse("[1.0, 2.0, 3.0]"));  // timeline command
    EXPECT_EQ(f["target"], "Level/Zones/HeadZone");
    EXPECT_EQ(f["spinner"], "Level/Zones/Turntable#Spin");
    EXPECT_EQ(f["mode"], "Done");

    const nlohmann::json* zone = Object(dump, "Level/Zones/HeadZone");
    ASSERT_TRUE(zone);
    EXPECT_EQ((*zone)["tag"], "HeadCreatorArea");
    EXPECT_EQ((*zone)["position"], nlohmann::json::parse("[5.0, 0.0, 5.0]"));  // teleported at 2.5 s
    const nlohmann::json* spawner = Object(dump, "Level/Spawner");
    ASSERT_TRUE(spawner);
    EXPECT_EQ((*spawner)["components"][0]["fields"]["spawned"].size(), 3u);
    EXPECT_TRUE(Object(dump, "Level/Crate/Lid"));
}

// Each dump comes from a separate process, and a and b are compared byte for byte. Anything that
// differs between runs, such as the clock, an address or the dump's own file name, would break
// this if it were written to the dump.
TEST_F(EndToEndTest, ReplaysWithTheSameSeedGiveTheSameDump) {
    ASSERT_EQ(Demo(DemoArgs(dir / "a.json")).code, 0);
    ASSERT_EQ(Demo(DemoArgs(dir / "b.json")).code, 0);
    ASSERT_EQ(Demo(DemoArgs(dir / "c.json", "8")).code, 0);
    std::string a = Read(dir / "a.json");
    // Two missing files would both read as empty and compare equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, Read(dir / "b.json"));
    EXPECT_NE(a, Read(dir / "c.json"));  // the seed reaches the random source
}

// The demo would run for 180 frames by itself, so stopping at 5 shows that the limit ended it.
TEST_F(EndToEndTest, FramesLimitTheRun) {
    RunResult run =
        Demo({"--headless", "--scene", std::string(MECHLINE_SOURCE_DIR) + "/demo/assets/scenes/demo.json",
              "--frames", "5", "--dump-state", (dir / "f.json").string()});
    ASSERT_EQ(run.code, 0) << run.output;
    nlohmann::json dump = nlohmann::json::parse(Read(dir / "f.json"));
    EXPECT_EQ(dump["frame"], 5);
}

// Codes 2 and 3 are Runner's kExitUsage and kExitLoad. The load messages are expected to name the
// file, the object or the field at fault, not just to report a failure.
TEST_F(EndToEndTest, FailuresExitWithTheirCodeAndReason) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{"--headless", "--scene", data + "/broken_scene.json"},
         3,
         "broken_scene.json: Level/Zones: Camera.depth: expected an integer, got \"many\""},
        {{"--headless", "--scene", data + "/missing.json"}, 3, "missing.json: the scene file does not exist"},
        // The game's program registers no demo component.
        {{"--headless", "--scene", std::string(MECHLINE_SOURCE_DIR) + "/demo/assets/scenes/demo.json"},
         3,
         "Managers: unknown component type 'DemoCounter'"},
        {{"--headless", "--input", data + "/bad_timeline.json"}, 2, "entry 1 (t 0.6): \"pointer\" must be"},
        {{"--headless", "--frames", "x"}, 2, "--frames wants a whole number"},
        {{"--bogus"}, 2, "usage: mechline"},
    };
    for (const Case& c : cases) {
        RunResult run = Mechline(c.args);
        EXPECT_EQ(run.code, c.code) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(EndToEndTest, HostileInputsGetAClearMessageNotACrash) {
    // 100,000 nested arrays could exhaust the stack of a parser that recurses without a limit.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The temporary stream closes at the end of its statement, so the file is complete before its
    // path is returned. All the files are written while the case table is built, ahead of the
    // first run.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string demo = std::string(MECHLINE_SOURCE_DIR) + "/demo/assets/scenes/demo.json";
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
        bool demo = false;  // run the demo program
    };
    // /dev/zero has no end, so reading it whole would not finish. The --exec value uses 60,000
    // brackets each way because popen passes the entire command as one argument, which Linux caps
    // at 131,072 bytes; the larger nestings travel in files instead.
    const Case cases[] = {
        {{"--headless", "--input", write("deep.json", deep)}, 2, "deep.json: nested deeper than 8 levels"},
        {{"--headless", "--input", write("pointer.json", R"([{"t": 0, "pointer": )" + deep + "}]")},
         2,
         "nested deeper than 8 levels"},
        {{"--headless", "--input", "/dev/zero"},
         2,
         "/dev/zero: not a regular file (a named pipe or a device)"},
        {{"--headless", "--frame-time", "1e-50"}, 2, "--frame-time wants a number from 0.0001 to 1"},
        {{"--headless", "--frames", "0x10"}, 2, "--frames wants a whole number, got '0x10'"},
        {{"--headless", "--seconds", " 5"}, 2, "--seconds wants a number"},
        // A console value too deep is an error of that command; the run goes on.
        {{"--headless", "--scene", demo, "--frames", "2", "--exec",
          "set DemoCounter.offset " + std::string(60000, '[') + std::string(60000, ']')},
         0,
         "DemoCounter.offset: nested deeper than 16 levels",
         true},
        {{"--headless", "--scene", demo, "--frames", "3", "--input",
          write("command.json", R"([{"t": 0, "command": "set DemoCounter.offset )" + deep + R"("}])")},
         0,
         "DemoCounter.offset: nested deeper than 16 levels",
         true},
    };
    for (const Case& c : cases) {
        RunResult run = c.demo ? Demo(c.args) : Mechline(c.args);
        EXPECT_EQ(run.code, c.code) << run.output.substr(0, 500);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output.substr(0, 500);
        // The inputs run to 200,000 characters, so this fails if a message echoes the offending
        // value in full.
        EXPECT_LT(run.output.size(), 4000u);
    }
}

// Builds its own command because `env -u` must stand before the program. Unsetting the display
// variables gives the same result on a desktop as on a machine without a screen. A build without a
// window passes too: main() then returns kExitUsage with a message that names --headless.
TEST_F(EndToEndTest, WithoutADisplayTheWindowedRunSaysHowToRunHeadlessAndFails) {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Quote(MECHLINE_BINARY) +
                      " --data-dir " + Quote(dir.string()) + " --seconds 1 2>&1";
    RunResult run;
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
    const int status = ::pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    // Nothing was set up: no settings store was created for a run that cannot show anything.
    EXPECT_FALSE(fs::exists(dir / "settings.db"));
}

// Named pipes where the program reads or writes: each is refused with a message naming it, at
// once, instead of the program waiting in open() for a reader or a writer that never comes.
TEST_F(EndToEndTest, NamedPipesAreRefusedWithoutWaiting) {
    // The pipes must exist before the program starts, under the exact names it opens. The report's
    // pipe is report.json.part, since that is the path the expected message says could not be
    // written.
    for (const char* name : {"settings.db", "analytics.jsonl", "input.json", "dump.json", "report.json.part"})
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0) << name;
    struct Case {
        std::vector<std::string> args;
        int code;
        std::vector<std::string> messages;
    };
    // The first case expects two messages from one run: refused settings do not stop it, and it
    // still gets as far as the dump.
    const Case cases[] = {
        {{"--headless", "--frames", "30", "--dump-state", (dir / "dump.json").string()},
         1,
         {"cannot use stored settings " + (dir / "settings.db").string() + ": " +
              (dir / "settings.db").string() + " is not a regular file",
          "cannot write the state dump to " + (dir / "dump.json").string() + ": " +
              (dir / "dump.json").string() + " is not a regular file"}},
        {{"--headless", "--input", (dir / "input.json").string()},
         2,
         {(dir / "input.json").string() + ": not a regular file (a named pipe or a device)"}},
        {{"--headless", "--autoplay", "--seconds", "2", "--report", (dir / "report.json").string()},
         1,
         {"cannot write " + (dir / "report.json.part").string() + ": " + (dir / "report.json.part").string() +
          " is not a regular file"}},
    };
    for (const Case& c : cases) {
        // When the 60 s run out, timeout exits with 124, which matches no expected code, so a
        // program stuck in open() fails the test instead of hanging the suite.
        std::vector<std::string> args = {"60", MECHLINE_BINARY};  // `timeout` ends a run that waits
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = Run("timeout", args);
        EXPECT_EQ(run.code, c.code) << run.output.substr(0, 2000);
        for (const std::string& m : c.messages) EXPECT_NE(run.output.find(m), std::string::npos) << m;
    }
    // Catches a program that deletes the pipe and puts a regular file in its place. No message is
    // expected about analytics.jsonl, so this is its one check.
    for (const char* name : {"settings.db", "analytics.jsonl"})
        EXPECT_EQ(fs::status(dir / name).type(), fs::file_type::fifo) << name << " left as it was";
}

TEST_F(EndToEndTest, HelpAndVersion) {
    RunResult help = Mechline({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--dump-state FILE"), std::string::npos);
    // The search needs this text unbroken, so wrapping the help differently within the phrase
    // fails the test.
    EXPECT_NE(help.output.find("first frame: a get there reads values from before the game"),
              std::string::npos);
    RunResult version = Mechline({"--version"});
    EXPECT_EQ(version.code, 0);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the
    // version after the name is free to change.
    EXPECT_EQ(version.output.rfind("mechline ", 0), 0u);
}

}  // namespace
