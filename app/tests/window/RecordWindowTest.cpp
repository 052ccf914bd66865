// A windowed run with a fixed frame time, recorded with --record and played by the autoplayer
// (its drags and taps, and whatever the window itself reports: the pointer's place, the focus),
// replays headless to the same state dump. Needs a display: $DISPLAY, else xvfb-run; skips when
// there is neither.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "shell/tests/EndToEndSession.h"

namespace {

namespace fs = std::filesystem;

using e2e::Shell;

TEST(RecordWindow, AWindowedRunReplaysHeadlessToTheSameState) {
    std::string display;
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
        if (Shell("command -v xvfb-run").code != 0) GTEST_SKIP() << "no display and no xvfb-run";
        display = "xvfb-run -a -s '-screen 0 1280x1024x24' ";
    }
    e2e::Session s("record-window");
    const std::string binary = e2e::Quote(MECHLINE_BINARY);
    const std::string in = "cd " + e2e::Quote(s.dir.string()) + " && ";
    // The seed comes from the clock, as in any window run: the recording keeps it.
    const e2e::Run window =
        Shell(in + display + binary + " --no-sound --autoplay --seconds 25 --frame-time 0.02 --data-dir w" +
              " --record run.json --dump-state window.json");
    ASSERT_EQ(window.code, 0) << window.output;
    const nlohmann::json run = nlohmann::json::parse(e2e::Read(s.dir / "run.json"));
    EXPECT_EQ(run["frames"], 1251) << "25 s of 0.02 s frames, as the window counted them";
    EXPECT_GT(run["input"].size(), 4u) << "the bot's taps and drags";

    const e2e::Run replay =
        Shell(in + binary + " --headless --input run.json --data-dir h --dump-state headless.json");
    ASSERT_EQ(replay.code, 0) << replay.output;
    const std::string a = e2e::Read(s.dir / "window.json"), b = e2e::Read(s.dir / "headless.json");
    ASSERT_FALSE(a.empty()) << window.output;
    EXPECT_EQ(e2e::FirstDifference(a, b), "");
}

}  // namespace
