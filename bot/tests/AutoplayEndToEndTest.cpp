// The real program plays itself headless from a fresh save: the first tutorial ends in a win
// within a player's patience, with robots built and every enemy of the level fallen, and the
// play report says so; the stored progress moves on to the next level. The same play comes out
// of every run, with state dumps taken along the way or not.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#ifdef MECHLINE_BINARY

#include "shell/tests/EndToEndSession.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using e2e::Quote;

class AutoplayEndToEnd : public ::testing::Test {
protected:
    AutoplayEndToEnd() {
        dir = fs::temp_directory_path() / ("mechline-autoplay-e2e-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~AutoplayEndToEnd() override { fs::remove_all(dir); }

    int Run(const std::string& args) {
        const std::string cmd =
            "cd " + Quote(dir.string()) + " && MECHLINE_ASSETS=" + Quote(MECHLINE_ASSETS_DIR) + " " +
            Quote(MECHLINE_BINARY) + " --headless --data-dir " + Quote((dir / "data").string()) + " " + args;
        const e2e::Run run = e2e::Shell(cmd);
        output += run.output;
        return run.code;
    }
    json Report() {
        std::ifstream in(dir / "report.json");
        if (!in) {
            ADD_FAILURE() << "no report\n" << output;
            return json::object();
        }
        return json::parse(in);
    }

    fs::path dir;
    std::string output;
};

TEST_F(AutoplayEndToEnd, TheBotWinsTheFirstTutorialFromAFreshSave) {
    // Ten simulated minutes at most; the bot stops once the level has ended.
    ASSERT_EQ(Run("--autoplay --levels 1 --seconds 600 --report report.json --dump-state end.json"), 0)
        << output;
    const json report = Report();
    ASSERT_EQ(report["levels"].size(), 1u) << report.dump(1) << output;
    const json& level = report["levels"][0];
    EXPECT_EQ(level["name"], "Tutorial_01");
    EXPECT_EQ(level["result"], "won") << level.dump(1);
    EXPECT_GE(level["seconds"].get<double>(), 60.0) << "a whole factory run takes more than a minute";
    EXPECT_LE(level["seconds"].get<double>(), 480.0) << "within eight minutes";
    EXPECT_GE(level["robotsBuilt"].get<int>(), 1) << "won with robots, not the player alone";
    int kills = 0;
    for (const auto& [kind, n] : level["kills"].items()) kills += n.get<int>();
    std::ifstream asset(fs::path(MECHLINE_ASSETS_DIR) / "levels" / "Tutorial_01.json");
    ASSERT_TRUE(asset);
    const int enemies = json::parse(asset)["fields"]["spawningHumanCount"].get<int>();
    EXPECT_EQ(kills, enemies) << "every enemy of the tutorial fell: " << level["kills"].dump();
    EXPECT_GE(level["cashSpent"].get<int>(), 40 * level["robotsBuilt"].get<int>())
        << "four parts of ten a robot";
    const int collected = level["cashCollected"].get<int>();
    EXPECT_EQ(collected % 20, 0) << "cash comes in drops of 20";
    EXPECT_LE(collected, 20 * kills) << "one drop per fallen enemy";
    EXPECT_EQ(level["deaths"], 0);

    const json& totals = report["totals"];
    EXPECT_EQ(totals["levelsPlayed"], 1);
    EXPECT_EQ(totals["won"], 1);
    EXPECT_EQ(totals["robotsBuilt"], level["robotsBuilt"]);

    // The progress was stored: the next start builds the second tutorial.
    output.clear();
    ASSERT_EQ(Run("--seconds 0.5 --dump-state next.json"), 0) << output;
    std::ifstream in(dir / "next.json");
    ASSERT_TRUE(in);
    const json next = json::parse(in);
    bool second = false;
    for (const auto& o : next["objects"])
        if (o["path"] == "Tutorial_02") second = true;
    EXPECT_TRUE(second) << "the won tutorial moved the progress on";
}

TEST_F(AutoplayEndToEnd, TheSecondTutorialIsWonWithRobotsDespiteItsArrowsToThePads) {
    // Its arrows lead to the upgrade pads, which cost all the starting cash.
    ASSERT_EQ(Run("--autoplay --levels 2 --seconds 1200 --report report.json"), 0) << output;
    const json report = Report();
    ASSERT_EQ(report["levels"].size(), 2u) << report.dump(1) << output;
    const json& level = report["levels"][1];
    EXPECT_EQ(level["name"], "Tutorial_02");
    EXPECT_EQ(level["result"], "won") << level.dump(1);
    EXPECT_GE(level["robotsBuilt"].get<int>(), 1) << "won with robots, not the player alone";
}

TEST_F(AutoplayEndToEnd, EveryRunPlaysTheSameWithDumpsAlongTheWayOrNot) {
    // The first tutorial from a fresh save: the report (less the memory taken, which is the
    // machine's) and the state at its end.
    auto played = [&](const std::string& more) {
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        fs::remove(dir / "report.json");
        output.clear();
        EXPECT_EQ(
            Run("--autoplay --levels 1 --seconds 600 --report report.json --dump-state end.json" + more), 0)
            << output;
        json report = Report();
        for (json& level : report["levels"]) level.erase("residentKiBAtStart");
        return std::make_pair(report.dump(1), e2e::Read(dir / "end.json"));
    };
    const auto first = played("");
    ASSERT_FALSE(first.second.empty()) << output;
    EXPECT_NE(first.first.find("\"result\": \"won\""), std::string::npos) << first.first;
    const auto again = played("");
    EXPECT_EQ(again.first, first.first) << "the same play twice";
    EXPECT_EQ(e2e::FirstDifference(first.second, again.second), "") << "the same play twice";

    // A dump every frame while the level is built and the bot starts, and every 3.1 s to the end.
    json timeline = json::array();
    for (int f = 0; f < 60; ++f) timeline.push_back({{"t", f * e2e::kFrame}, {"command", "dump seen.json"}});
    for (double t = 1; t < 600; t += 3.1) timeline.push_back({{"t", t}, {"command", "dump seen.json"}});
    std::ofstream(dir / "timeline.json") << timeline.dump();
    const auto observed = played(" --input timeline.json");
    EXPECT_EQ(observed.first, first.first) << "dumps changed the play";
    EXPECT_EQ(e2e::FirstDifference(first.second, observed.second), "") << "dumps changed the play";
    EXPECT_GE(json::parse(e2e::Read(dir / "seen.json"))["time"].get<double>(), 60.0) << "dumps were taken";
}

TEST_F(AutoplayEndToEnd, TheBotPlaysOnAtAnyFrameTimeAndAfterEveryPause) {
    // A window losing the focus pauses the level; the bot presses Resume like a player. At
    // coarse frame times the first press can land in the very frame the joystick appears.
    // The second tutorial too at a sixth of a second a frame, where a full drag carries the
    // player past the corner it walks to.
    struct Case {
        const char* frameTime;
        std::vector<double> focusLost;  // simulated seconds
        int levels = 1;
    };
    const Case cases[] = {
        {"0.0166667", {}},          {"0.05", {}},      {"0.1", {}},        {"0.25", {}},
        {"0.0166667", {5, 30, 31}}, {"0.05", {2, 60}}, {"0.1", {1.5, 20}}, {"0.1666667", {}, 2},
    };
    for (const Case& c : cases) {
        std::string label = std::string("--frame-time ") + c.frameTime + ", " + std::to_string(c.levels) +
                            " level(s), focus lost at";
        json timeline = json::array();
        for (double t : c.focusLost) {
            timeline.push_back({{"t", t}, {"focus", "lost"}});
            timeline.push_back({{"t", t + 0.2}, {"focus", "gained"}});
            label += ' ';
            label += std::to_string(t);
        }
        SCOPED_TRACE(label);
        std::ofstream(dir / "focus.json") << timeline.dump();
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        fs::remove(dir / "report.json");
        output.clear();
        EXPECT_EQ(Run("--autoplay --levels " + std::to_string(c.levels) + " --seconds " +
                      std::to_string(600 * c.levels) + " --report report.json --frame-time " + c.frameTime +
                      " --input focus.json"),
                  0)
            << output;
        const json report = Report();
        if (report["levels"].size() != size_t(c.levels)) {
            ADD_FAILURE() << "not every level ended in time\n" << report.dump(1) << output;
            continue;
        }
        for (const json& level : report["levels"]) EXPECT_EQ(level["result"], "won") << report.dump(1);
    }
}

TEST_F(AutoplayEndToEnd, TheBotWinsAtEveryTimeScaleInAboutTheGameTimeOfNormalSpeed) {
    // A fast clock runs each frame as that many frames of normal length, and the bot keeps to
    // the game's clock: the first tutorial is won in about the simulated time it takes at
    // normal speed (the report counts simulated seconds), on every seed.
    auto play = [&](int seed, const std::string& scale) {
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        fs::remove(dir / "report.json");
        output.clear();
        EXPECT_EQ(Run("--autoplay --levels 1 --seconds 600 --report report.json --seed " +
                      std::to_string(seed) + " --exec " + Quote("timescale " + scale)),
                  0)
            << output;
        return Report();
    };
    for (int seed : {1, 2, 3}) {
        const json normal = play(seed, "1");
        ASSERT_EQ(normal["levels"].size(), 1u) << "seed " << seed << "\n" << output;
        ASSERT_EQ(normal["levels"][0]["result"], "won") << normal.dump(1);
        const double seconds = normal["levels"][0]["seconds"].get<double>();
        for (const char* scale : {"2.5", "10", "20", "100"}) {
            SCOPED_TRACE(std::string("seed ") + std::to_string(seed) + ", timescale " + scale);
            const json fast = play(seed, scale);
            if (fast["levels"].size() != 1u) {
                ADD_FAILURE() << "no level ended\n" << fast.dump(1) << output;
                continue;
            }
            const json& level = fast["levels"][0];
            EXPECT_EQ(level["result"], "won") << level.dump(1);
            EXPECT_GE(level["robotsBuilt"].get<int>(), 1);
            EXPECT_GT(level["seconds"].get<double>(), 0.8 * seconds) << level.dump(1);
            EXPECT_LT(level["seconds"].get<double>(), 1.25 * seconds) << level.dump(1);
        }
    }
}

TEST_F(AutoplayEndToEnd, ReportAndLevelsNeedTheAutoplay) {
    EXPECT_EQ(Run("--report report.json --seconds 1"), 2);
    EXPECT_NE(output.find("--report goes with --autoplay"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(Run("--levels 2 --seconds 1"), 2);
    EXPECT_NE(output.find("--levels goes with --autoplay"), std::string::npos) << output;
}

TEST_F(AutoplayEndToEnd, AReportThatCannotBeWrittenFailsTheRun) {
    fs::create_directories(dir / "blocked" / "report.json.part");  // a directory where the file goes
    EXPECT_EQ(Run("--autoplay --seconds 1 --report blocked/report.json"), 1);
    EXPECT_NE(output.find("cannot write"), std::string::npos) << output;
}

}  // namespace

#endif
