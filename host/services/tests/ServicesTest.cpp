/*
 * Runs the analytics sink against real files and the haptic presets against a back end that
 * records what it is given. The analytics tests work in temporary folders and check the lines
 * written or the warnings captured. The data directory override and the haptic back end are shared
 * by the whole process, so a test that sets one puts it back as it finishes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/services/AnalyticsService.h"
#include "host/services/Haptics.h"
#include "host/storage/DataDirectory.h"

using namespace host;
namespace fs = std::filesystem;

namespace {
// The process id keeps runs at the same time apart, and leftovers under the same name are removed
// first, so a test starts with an empty folder.
fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("mechline-services-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// A line that is not valid JSON makes parse throw, which fails the test; a file that cannot be
// opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}
}  // namespace

TEST(Analytics, AppendsOneJsonObjectPerEvent) {
    fs::path dir = TempDir("sink");
    AnalyticsService a;
    a.Initialize(dir / "analytics.jsonl");
    a.ProgressionEvent(ProgressionStatus::Start, "Level 01");
    a.ProgressionEvent(ProgressionStatus::Complete, "Level 01");
    a.DesignEvent("Button:Clicked:BtnClick_Play");
    auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "progression");
    EXPECT_EQ(lines[0]["status"], "Start");
    EXPECT_EQ(lines[0]["name"], "Level 01");
    EXPECT_EQ(lines[1]["status"], "Complete");
    EXPECT_EQ(lines[2]["kind"], "design");
    EXPECT_EQ(lines[2]["name"], "Button:Clicked:BtnClick_Play");
    EXPECT_FALSE(lines[2].contains("status"));
    EXPECT_TRUE(lines[0]["time"].is_string());
}

TEST(Analytics, UnwritableSinkWarnsOnceAndGoesOn) {
    fs::path dir = TempDir("bad");
    // With a regular file where a folder is needed, opening fails whatever rights the test runs
    // with.
    std::ofstream(dir / "file") << "x";
    AnalyticsService a;
    a.Initialize(dir / "file" / "analytics.jsonl");  // a path under a regular file
    LogCapture log;
    a.DesignEvent("one");
    a.DesignEvent("two");
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("analytics"));
}

TEST(Haptics, NinePresetsWithDistinctPatternsAndOptionalBackend) {
    std::set<std::string> shapes;
    // The casts run from Selection (0) to HeavyImpact (8) in the order of the enumeration.
    for (int i = 0; i < 9; ++i) {
        auto p = Haptics::Pattern(static_cast<HapticPreset>(i));
        ASSERT_FALSE(p.empty());
        // Writes the pattern out as text, so two presets with the same pulses fall together in the
        // set and leave fewer than nine shapes.
        std::string key;
        for (auto& pulse : p)
            key += std::to_string(pulse.lowFrequency) + "/" + std::to_string(pulse.highFrequency) + "/" +
                   std::to_string(pulse.durationMs) + "/" + std::to_string(pulse.pauseMs) + ";";
        shapes.insert(key);
    }
    EXPECT_EQ(shapes.size(), 9u);

    // Needs to come before SetBackend, as it checks the answer when no back end is installed.
    EXPECT_FALSE(Haptics::Play(HapticPreset::LightImpact));
    std::vector<HapticPulse> played;
    Haptics::SetBackend([&](std::span<const HapticPulse> p) {
        played.assign(p.begin(), p.end());
        return true;
    });
    EXPECT_TRUE(Haptics::Play(HapticPreset::Failure));
    const auto failure = Haptics::Pattern(HapticPreset::Failure);
    // Stops here on a mismatch, as the loop below indexes both by the size of played.
    ASSERT_EQ(played.size(), failure.size());
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].lowFrequency, failure[i].lowFrequency) << "pulse " << i;
        EXPECT_EQ(played[i].highFrequency, failure[i].highFrequency) << "pulse " << i;
        EXPECT_EQ(played[i].durationMs, failure[i].durationMs) << "pulse " << i;
        EXPECT_EQ(played[i].pauseMs, failure[i].pauseMs) << "pulse " << i;
    }
    // The back end holds a reference to played, so it must go before played does.
    Haptics::SetBackend({});
}

// A link or a named pipe planted as analytics.jsonl in the data directory: the events are dropped
// with one warning naming it, nothing reaches the link's target, and nothing waits on the pipe.
TEST(Analytics, ALinkOrAPipeAsTheSinkIsRefused) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "named pipes: the browser build's file systems have none (native only)";
#endif
    // mkdtemp replaces the six X's in place, so scratch then holds the name of the folder it made.
    std::string scratch = (fs::temp_directory_path() / "mechline-analytics-XXXXXX").string();
    ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
    const fs::path data = fs::path(scratch) / "data";
    fs::create_directories(data);
    std::ofstream(fs::path(scratch) / "victim") << "keep";
    DataDirectory::SetOverride(data);
    // The service is new in each round, so the warning for the link does not silence the one for
    // the pipe.
    for (bool pipe : {false, true}) {
        const fs::path sink = data / "analytics.jsonl";
        // Removes the link itself, not the file it points to; in the first round there is nothing
        // to remove.
        fs::remove(sink);
        if (pipe)
            ASSERT_EQ(::mkfifo(sink.c_str(), 0600), 0);
        else
            fs::create_symlink(fs::path(scratch) / "victim", sink);
        AnalyticsService a;
        a.Initialize();
        LogCapture log;
        // Runs on another thread so that a write stuck on the pipe shows up as a timeout instead
        // of hanging the test.
        auto done = std::async(std::launch::async, [&] {
            a.DesignEvent("one");
            a.DesignEvent("two");
        });
        // Opening the read end lets a stuck writer go on. Without it the return from FAIL would
        // hang, as the future from std::async waits for its thread when destroyed.
        if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ::close(::open(sink.c_str(), O_RDONLY | O_NONBLOCK));
            FAIL() << "writing to a named pipe blocked";
        }
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains(sink.string() + (pipe ? " is not a regular file" : " is a symbolic link")))
            << pipe;
    }
    DataDirectory::ClearOverride();
    std::ifstream in(fs::path(scratch) / "victim");
    // Had the link been followed, the JSON lines would stand after the original text.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    fs::remove_all(scratch);
}
