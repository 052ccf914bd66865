/*
 * Checks CommandLine::Parse through its overload that takes a vector of strings, where main()
 * passes argc and argv. The vectors hold the options alone, with no program name in front. A good
 * command line is judged by the Options it returns, a bad one by the text of the UsageError it
 * throws. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::CommandLine;
using app::Options;
using app::UsageError;

namespace {

// The vector mixes both spellings, `--seconds=3.5` and `--frames 120`, so each has to reach its
// field. The --exec text comes back whole: Parse does not split it at the semicolon.
TEST(CommandLineTest, ReadsEveryOption) {
    Options o = CommandLine::Parse(std::vector<std::string>{
        "--headless",   "--frame-time", "0.02", "--frames",   "120",    "--seconds=3.5", "--scene",
        "a.json",       "--seed",       "42",   "--data-dir", "/tmp/d", "--log",         "--width",
        "720",          "--height",     "1280", "--input",    "t.json", "--exec",        "set A.B.c 1; quit",
        "--dump-state", "s.json"});
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.frameTime, 0.02);
    EXPECT_TRUE(o.frameTimeGiven);
    // frameTime has a default, so its value cannot tell whether the option was typed; this flag
    // does, and must stay false here.
    EXPECT_FALSE(CommandLine::Parse(std::vector<std::string>{"--headless"}).frameTimeGiven);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(*o.seconds, 3.5);
    EXPECT_EQ(o.scene, "a.json");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.log);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.input, "t.json");
    EXPECT_EQ(o.exec, "set A.B.c 1; quit");
    EXPECT_EQ(o.dumpState, "s.json");

    // This needs a command line of its own, because --screenshot together with --headless is
    // refused.
    Options w =
        CommandLine::Parse(std::vector<std::string>{"--screenshot", "shot.png", "--at", "2", "--no-sound"});
    EXPECT_EQ(w.screenshot, "shot.png");
    EXPECT_DOUBLE_EQ(*w.screenshotAt, 2);
    EXPECT_TRUE(w.noSound);
}

TEST(CommandLineTest, DefaultsMatchTheHelp) {
    Options o = CommandLine::Parse(std::vector<std::string>{});
    EXPECT_FALSE(o.headless);
    EXPECT_DOUBLE_EQ(o.frameTime, 1.0 / 60.0);
    // These must be unset, not merely zero: seconds is dereferenced in the test above, so a
    // missing limit differs from a given 0.
    EXPECT_FALSE(o.frames || o.seconds || o.seed);
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_TRUE(o.scene.empty());
    EXPECT_FALSE(o.noSound);
}

// Each case pairs a full command line with a piece of the expected message, so a reason may stop
// before the part that repeats the value.
TEST(CommandLineTest, WrongOptionsAndValuesGiveAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Several values sit one past a limit: 100000001 frames, and the seed 18446744073709551616,
    // which is 2^64 and would wrap to 0 in 64 bits. Others, such as nan, inf, 0x0.1, a leading
    // space or a plus sign, are forms strtod accepts and the options must not. The screenshot
    // cases check options against each other: --at 3 fails because --seconds is 2.
    const Case cases[] = {
        {{"--fly"}, "unknown option --fly"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames wants a whole number"},
        {{"--frames", "-3"}, "--frames wants a whole number"},
        {{"--seconds", "1e400"}, "--seconds wants a number"},
        {{"--seconds", "nan"}, "--seconds wants a number"},
        {{"--frame-time", "0"}, "--frame-time wants a number from 0.0001 to 0.25, got '0'"},
        {{"--frame-time", "2"}, "--frame-time wants a number from 0.0001 to 0.25"},
        {{"--frame-time", "0.5"}, "--frame-time wants a number from 0.0001 to 0.25, got '0.5'"},
        {{"--frame-time", "1e-50"}, "--frame-time wants a number from 0.0001 to 0.25, got '1e-50'"},
        {{"--frame-time", "0x0.1"}, "--frame-time wants a number"},
        {{"--frame-time", " 0.5"}, "--frame-time wants a number"},
        {{"--frame-time", "0.5 "}, "--frame-time wants a number"},
        {{"--seconds", "+5"}, "--seconds wants a number"},
        {{"--seconds", "5s"}, "--seconds wants a number"},
        {{"--seconds", "inf"}, "--seconds wants a number"},
        {{"--seconds", "1e7"}, "--seconds wants a number from 0 to 1e+06, got '1e7'"},
        {{"--seconds", "-1"}, "--seconds wants a number from 0 to"},
        {{"--frames", "0x10"}, "--frames wants a whole number, got '0x10'"},
        {{"--frames", " 5"}, "--frames wants a whole number, got ' 5'"},
        {{"--frames", "5 "}, "--frames wants a whole number, got '5 '"},
        {{"--frames", "+5"}, "--frames wants a whole number"},
        {{"--frames", "1e3"}, "--frames wants a whole number"},
        {{"--frames", "100000001"}, "--frames wants a whole number from 0 to 100000000"},
        {{"--frames", "99999999999999999999999"}, "--frames wants a whole number from 0 to 100000000"},
        {{"--seed", "18446744073709551616"}, "--seed wants a whole number from 0 to 18446744073709551615"},
        {{"--width", "010x"}, "--width wants a whole number, got '010x'"},
        {{"--screenshot", "s.png", "--at", "nan"}, "--at wants a number"},
        {{"--screenshot", "s.png", "--at", "1e9"}, "--at wants a number from 0 to 1e+06"},
        {{"--screenshot", "s.png", "--seconds", "2", "--at", "3"},
         "--at 3 is after the run ends (--seconds 2)"},
        {{"--seed", "1.5"}, "--seed wants a whole number"},
        {{"--width", "0"}, "--width wants a whole number from 1 to 16384"},
        {{"--height", "99999"}, "--height wants a whole number from 1 to 16384"},
        {{"--scene", ""}, "--scene needs a non-empty value"},
        {{"--at", "1"}, "--at goes with --screenshot"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot needs a window"},
    };
    for (const Case& c : cases) {
        try {
            CommandLine::Parse(c.args);
            // Reached when Parse returns instead of throwing. The failure is not fatal, so the
            // remaining cases still run; args[0] needs every case to hold at least one argument.
            ADD_FAILURE() << c.args[0] << " was accepted";
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
