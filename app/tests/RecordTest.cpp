// Runs a developer can replay: --record writes a run's input (the autoplayer's drags and taps, a
// timeline's keys, pointer, stick and focus entries, console commands before and during the run)
// as a timeline with the seed, frame time, size and length it needs, and replaying it headless
// ends in the same state dump. A component that stops on a fault, and a fatal signal, leave a
// bug report in the data directory's reports/ with the input, the seed and the state.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/tests/EndToEndSession.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Record : public ::testing::Test, protected e2e::Session {
protected:
    Record() : Session("record") {}
    // The program (headless unless `window`) in the test's folder, on data directory `data`.
    e2e::Run Program(const std::string& binary, const std::string& data,
                     const std::vector<std::string>& args) {
        std::string cmd = "cd " + e2e::Quote(dir.string()) + " && " + e2e::Quote(binary) + " --data-dir " +
                          e2e::Quote((dir / data).string());
        for (const std::string& a : args) cmd += ' ' + e2e::Quote(a);
        return e2e::Shell(cmd);
    }
    // The one folder under data/reports whose name starts with `kind`.
    fs::path Report(const std::string& data, const std::string& kind) {
        fs::path found;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir / data / "reports", ec))
            if (e.path().filename().string().rfind(kind, 0) == 0) found = e.path();
        return found;
    }
};

TEST_F(Record, AnAutoplayedRunWithATimelineReplaysToTheSameState) {
    // The bot plays; a timeline adds a focus loss, a stick push, a key and commands.
    timeline = json::array({
        {{"t", 3.0}, {"focus", "lost"}},
        {{"t", 3.2}, {"focus", "gained"}},
        {{"t", 8.0}, {"stick", {0.5, -1}}},
        {{"t", 8.5}, {"stick", {0, 0}}},
        {{"t", 9.0}, {"key", "down"}, {"name", "Q"}},
        {{"t", 9.1}, {"key", "up"}, {"name", "Q"}},
        {{"t", 12.0}, {"command", "set PlayerManager.cashCount 900"}},
        {{"t", 12.5}, {"command", "dump seen.json"}},
    });
    const std::string input = WriteTimeline();
    const e2e::Run recorded =
        Program(MECHLINE_BINARY, "data1",
                {"--headless", "--autoplay", "--seconds", "30", "--frame-time", "0.05", "--seed", "11",
                 "--input", input, "--exec", "set CurrencyManager.defaultCurrencyAmount 250", "--record",
                 "run.json", "--dump-state", "recorded.json"});
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    const json run = json::parse(e2e::Read(dir / "run.json"));
    EXPECT_EQ(run["seed"], 11);
    EXPECT_DOUBLE_EQ(run["frameTime"].get<double>(), 0.05);
    EXPECT_EQ(run["frames"], 600);
    EXPECT_EQ(run["width"], 540);
    EXPECT_EQ(run["exec"], json::array({"set CurrencyManager.defaultCurrencyAmount 250"}));
    int pointers = 0, sticks = 0, focus = 0, commands = 0;
    for (const json& e : run["input"]) {
        pointers += e.contains("pointer");
        sticks += e.contains("stick");
        focus += e.contains("focus");
        if (e.contains("command")) {
            ++commands;
            EXPECT_EQ(e["command"], "set PlayerManager.cashCount 900") << "a dump only looks";
        }
    }
    EXPECT_GE(pointers, 4) << "the bot's taps and drags";
    EXPECT_EQ(sticks, 2);
    EXPECT_EQ(focus, 2);
    EXPECT_EQ(commands, 1);

    // No seed, frame time or length given: the recording brings them.
    const e2e::Run replayed = Program(MECHLINE_BINARY, "data2",
                                      {"--headless", "--input", "run.json", "--dump-state", "replayed.json"});
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    const std::string a = e2e::Read(dir / "recorded.json"), b = e2e::Read(dir / "replayed.json");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(e2e::FirstDifference(a, b), "");
}

TEST_F(Record, ARunAtAFastTimeScaleReplaysToTheSameState) {
    // Each frame at a time scale of 10 runs as ten: the recording keeps the frames asked for.
    const e2e::Run recorded =
        Program(MECHLINE_BINARY, "data1",
                {"--headless", "--autoplay", "--frames", "240", "--exec", "timescale 10", "--record",
                 "fast.json", "--dump-state", "recorded.json"});
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    const json run = json::parse(e2e::Read(dir / "fast.json"));
    EXPECT_EQ(run["frames"], 240);
    EXPECT_EQ(run["exec"], json::array({"timescale 10"}));
    const e2e::Run replayed = Program(
        MECHLINE_BINARY, "data2", {"--headless", "--input", "fast.json", "--dump-state", "replayed.json"});
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    const std::string a = e2e::Read(dir / "recorded.json"), b = e2e::Read(dir / "replayed.json");
    ASSERT_FALSE(a.empty());
    EXPECT_NEAR(json::parse(a)["time"].get<double>(), 40.0, 0.01)
        << "240 frames of a sixtieth, ten times over";
    EXPECT_EQ(e2e::FirstDifference(a, b), "");
}

TEST_F(Record, ABrokenRecordingIsRefusedWithItsReason) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"seed": 1})", "or a recorded run with its \"input\" list"},
        {R"({"frameTime": 5, "input": []})", "\"frameTime\" must be from 0.0001 to 0.25"},
        {R"({"seed": -3, "input": []})", "\"seed\" must be a whole number"},
        {R"({"colour": 1, "input": []})", "unknown member \"colour\""},
        {R"({"input": [{"t": 1, "stick": [2, 0]}]})", "axes must be from -1 to 1"},
        {R"({"exec": [3], "input": []})", "\"exec\" must be a list of commands"},
    };
    for (const auto& [text, says] : cases) {
        SCOPED_TRACE(text);
        std::ofstream(dir / "bad.json") << text;
        const e2e::Run run =
            Program(MECHLINE_BINARY, "data", {"--headless", "--input", "bad.json", "--frames", "1"});
        EXPECT_EQ(run.code, 2) << run.output;
        EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
    }
}

TEST_F(Record, AFaultLeavesABugReportThatReplaysToIt) {
    std::ofstream(dir / "fault.json") << R"({"objects": [
      {"name": "Counter", "components": [{"type": "DemoCounter", "fields": {"quitAfter": 0}}]},
      {"name": "Faulty", "components": [{"type": "DemoFault", "fields": {"failAfter": 30}}]}]})";
    timeline = json::array({{{"t", 0.1}, {"key", "down"}, {"name", "Q"}},
                            {{"t", 0.2}, {"key", "up"}, {"name", "Q"}},
                            {{"t", 0.3}, {"pointer", "down"}, {"x", 10}, {"y", 20}},
                            {{"t", 0.35}, {"pointer", "up"}, {"x", 10}, {"y", 20}}});
    const std::string input = WriteTimeline();
    const e2e::Run run = Program(MECHLINE_DEMO_BINARY, "data",
                                 {"--headless", "--scene", (dir / "fault.json").string(), "--seconds", "1",
                                  "--seed", "4", "--input", input});
    ASSERT_EQ(run.code, 0) << run.output;
    const fs::path report = Report("data", "fault-");
    ASSERT_FALSE(report.empty()) << run.output;
    EXPECT_NE(run.output.find("a bug report is in " + report.string()), std::string::npos) << run.output;
    const std::string what = e2e::Read(report / "what.txt");
    EXPECT_NE(what.find("Faulty (DemoFault) stopped: the demo fault after 30 ticks"), std::string::npos)
        << what;
    EXPECT_NE(what.find("seed 4"), std::string::npos) << what;
    const json state = json::parse(e2e::Read(report / "state.json"));
    EXPECT_EQ(state["frame"], 30);
    const json recorded = json::parse(e2e::Read(report / "input.json"));
    EXPECT_EQ(recorded["seed"], 4);
    EXPECT_EQ(recorded["frames"], 30) << "from the start, so it replays to the fault";
    EXPECT_EQ(recorded["input"].size(), 4u);

    // The replay stops at the same frame, with the same fault (and its own report).
    const e2e::Run again = Program(MECHLINE_DEMO_BINARY, "data2",
                                   {"--headless", "--scene", (dir / "fault.json").string(), "--input",
                                    (report / "input.json").string(), "--dump-state", "again.json"});
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_NE(again.output.find("stopped: the demo fault after 30 ticks"), std::string::npos) << again.output;
    const json end = json::parse(e2e::Read(dir / "again.json"));
    EXPECT_EQ(end["frame"], 30);
    for (const json* dump : {&state, &end}) {
        const json* counter = e2e::Session::Object(*dump, "Counter");
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ((*counter)["components"][0]["fields"]["presses"], 1);
        EXPECT_EQ((*counter)["components"][0]["fields"]["taps"], 1);
    }
}

TEST_F(Record, AFatalSignalLeavesABugReport) {
    fs::create_directories(dir / "data");
    const std::string log = (dir / "out.txt").string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::freopen(log.c_str(), "w", stderr) == nullptr) ::_exit(126);
        ::execl(MECHLINE_BINARY, MECHLINE_BINARY, "--headless", "--seconds", "100000", "--seed", "9",
                "--data-dir", (dir / "data").string().c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait until the game has started (its first level logs "Spawned" only after Play, so look
    // for the data directory's store instead), then a fault from outside.
    for (int i = 0; i < 100 && !fs::exists(dir / "data" / "settings.db"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(::kill(pid, SIGSEGV), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "the signal still ends the program";
    const fs::path report = Report("data", "crash-");
    ASSERT_FALSE(report.empty()) << e2e::Read(log);
    EXPECT_NE(e2e::Read(log).find("fatal signal SIGSEGV: a bug report is in " + report.string()),
              std::string::npos)
        << e2e::Read(log);
    const std::string what = e2e::Read(report / "what.txt");
    EXPECT_NE(what.find("fatal signal 11 (SIGSEGV)\nseed 9\nframe "), std::string::npos) << what;
    // The best-effort part, written in a sound state of the program.
    EXPECT_EQ(json::parse(e2e::Read(report / "input.json"))["seed"], 9);
    EXPECT_GT(json::parse(e2e::Read(report / "state.json"))["frame"].get<int>(), 0);
}

}  // namespace
