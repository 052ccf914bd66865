// The real program, headless, on the real main scene: a scripted session (tap, win, continue,
// lose, retry) with state dumps along the way, then a second run on the same data directory.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/storage/SettingsStore.h"

#ifdef MECHLINE_BINARY

#include "shell/tests/EndToEndSession.h"

namespace {

using e2e::json;
using e2e::kFrame;
using e2e::Read;

// A test queues timed entries in timeline, writes them out, runs the program to its end and only
// then reads the dumps back by the names it gave them: Dump(T(10), "start") is read with
// State("start"). The checks therefore sit after the run, although they concern moments in the
// middle of it. The settings and analytics live under dir / "data", which a second run in the same
// test shares with the first.
class ShellEndToEnd : public ::testing::Test, protected e2e::Session {
protected:
    using Run = e2e::Run;  // not testing::Test::Run

    ShellEndToEnd() : Session("shell") {}

    // Times are nudged just below a frame boundary so that entries one frame apart land in
    // consecutive frames. Each run plays the timeline written last, which starts afresh.
    std::string WriteTimeline() {
        std::string file = Session::WriteTimeline();
        // The clearing has to follow the base call, which writes out the entries collected so far.
        // Without it a second run in the same test would replay the first run's entries along with
        // its own.
        timeline = json::array();
        return file;
    }
    // A Text record without a "text" key reads as an empty string, so the caller's comparison
    // fails with a readable message instead of an exception.
    static std::string Text(const json& dump, const std::string& path) {
        return Fields(dump, path, "Text").value("text", "");
    }
    // The visible menu: "home", "ingame", "success", "fail", "" or "several".
    static std::string Menu(const json& dump) {
        // With no active menu found stays empty. With two, say home and ingame, found ends as
        // "ingame" but count is 2, so the result is "several" and a leftover menu can't hide
        // behind the right one.
        std::string found;
        int count = 0;
        for (auto [name, path] :
             {std::pair{"home", "Canvas/Menu_Home"}, std::pair{"ingame", "Canvas/Menu_InGame"},
              std::pair{"success", "Canvas/Menu_Success"}, std::pair{"fail", "Canvas/Menu_Fail"}}) {
            if (Active(dump, path)) {
                found = name;
                ++count;
            }
        }
        return count > 1 ? "several" : found;
    }
    // Opens the settings file anew at each call, so it reads what the finished run left on disk.
    // Call it after Mechline has returned.
    std::string Stored(const std::string& key) {
        host::SettingsStore store;
        store.Open(dir / "data" / "settings.db");
        return store.GetString(key);
    }
    // Turns the log into one string per line, in the order written. A progression event joins its
    // status and name, so "Start" and "Level 01" give "Start Level 01"; other kinds give the bare
    // name. Later runs append to the same file, so the list covers the runs made so far. An empty
    // line would make json::parse throw.
    std::vector<std::string> AnalyticsNames() {
        std::vector<std::string> out;
        std::istringstream in(Read(dir / "data" / "analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line);
            out.push_back(j["kind"] == "progression"
                              ? j["status"].get<std::string>() + " " + j["name"].get<std::string>()
                              : j["name"].get<std::string>());
        }
        return out;
    }
};

// The last millisecond before the frame boundary: T(31) is one kFrame after T(30), and both stay
// clear of rounding at the boundary itself. T(0) would be negative, so scripts start at a later
// frame.
constexpr double T(int frame) {
    return frame * kFrame - 0.001;
}

// One run covers a won and a lost level, so the stored record and the analytics at the end show
// that the loss added no progress. The second run then checks that the record is read back.
TEST_F(ShellEndToEnd, PlayWinContinueLoseRetryAndComeBack) {
    Dump(T(10), "start");
    Tap(T(30));
    // Two dumps in consecutive frames, because the game counts as started in the first while the
    // in-game menu appears in the second. A wider gap would miss the step between.
    Dump(T(31), "tapped");
    Dump(T(32), "playing");
    Command(T(60), "call LevelManager.Debug_LevelComplete");
    Dump(T(63), "won");
    Command(T(90), "click Canvas/Menu_Success/Btn_Continue");
    Dump(T(92), "continued");
    // This tap starts the second level; without it the F7 below would hit a level that isn't in
    // play yet.
    Tap(T(120));
    Key(T(150), "F7");
    Dump(T(155), "lost");
    Command(T(180), "click Canvas/Menu_Fail/Btn_Retry");
    Dump(T(182), "retried");
    // The 3.2 seconds must reach past the last entry at T(182), or the "retried" dump would not be
    // written.
    Run run = Mechline(
        {"--input", WriteTimeline(), "--seconds", "3.2", "--dump-state", (dir / "end.json").string()});
    // An ASSERT, since the checks below read dumps that a failed run may not have produced.
    ASSERT_EQ(run.code, 0) << run.output;
    // The game's debug lines stay off the terminal unless asked for (the second run below).
    EXPECT_EQ(run.output.find("Analytics are not working in debug mode."), std::string::npos) << run.output;

    json start = State("start");
    EXPECT_EQ(Menu(start), "home");
    EXPECT_EQ(Text(start, "Canvas/Pnl_Header/Txt_Level"), "LEVEL 1");
    EXPECT_EQ(Text(start, "Canvas/Pnl_Header/Pnl_Currency/Txt_Currency"), "100");
    EXPECT_TRUE(Active(start, "Canvas/Pnl_Header"));
    EXPECT_TRUE(Object(start, "Tutorial_01/FactoryFloor"));
    EXPECT_EQ(Fields(start, "LevelManager", "LevelManager")["levelData"], "levels/Tutorial_01.json");

    json tapped = State("tapped");
    EXPECT_EQ(Fields(tapped, "GameManager", "GameManager")["isGameStarted"], true);
    EXPECT_EQ(Menu(tapped), "home") << "the in-game menu comes one frame after the start";
    EXPECT_EQ(Menu(State("playing")), "ingame");

    json won = State("won");
    EXPECT_EQ(Menu(won), "success");
    EXPECT_FALSE(Active(won, "Canvas/Pnl_Header"));
    EXPECT_TRUE(Active(won, "Main Camera/Obj_LevelCompleted"));

    json continued = State("continued");
    EXPECT_EQ(Menu(continued), "home");
    EXPECT_EQ(Text(continued, "Canvas/Pnl_Header/Txt_Level"), "LEVEL 2");
    EXPECT_TRUE(Active(continued, "Canvas/Pnl_Header"));
    EXPECT_FALSE(Active(continued, "Main Camera/Obj_LevelCompleted"));
    EXPECT_TRUE(Object(continued, "Tutorial_02"));
    EXPECT_FALSE(Object(continued, "Tutorial_01")) << "the won level is destroyed";

    EXPECT_EQ(Menu(State("lost")), "fail");
    json retried = State("retried");
    EXPECT_EQ(Menu(retried), "home");
    EXPECT_EQ(Text(retried, "Canvas/Pnl_Header/Txt_Level"), "LEVEL 2");
    EXPECT_TRUE(Object(retried, "Tutorial_02"));

    // The stored Level counts from zero: 1 is shown as "LEVEL 2". The lost second level leaves no
    // trace here, neither in Level nor in LastLevels.
    EXPECT_EQ(Stored("__ENTITY(GameData)#default"), R"({"Level":1,"LastLevels":["Tutorial_01"]})");
    // The order is part of the check: the start of a level is logged before the click that caused
    // it, while its completion comes before the click on Continue.
    EXPECT_EQ(AnalyticsNames(),
              (std::vector<std::string>{"Start Level 01", "Button:Clicked:BtnClick_Play", "Complete Level 01",
                                        "Button:Clicked:BtnClick_Continue", "Start Level 02",
                                        "Button:Clicked:BtnClick_Play", "Fail Level 02",
                                        "Button:Clicked:BtnClick_Retry"}));

    // A second run on the same data directory starts where the first ended.
    Dump(T(5), "again");
    // The timeline now holds just the "again" dump at frame 5, so ten frames are enough and no
    // input disturbs the loaded state.
    Run second = Mechline({"--input", WriteTimeline(), "--frames", "10", "--debug-log"});
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("debug: Analytics are not working in debug mode."), std::string::npos)
        << second.output;
    json again = State("again");
    EXPECT_EQ(Menu(again), "home");
    EXPECT_EQ(Text(again, "Canvas/Pnl_Header/Txt_Level"), "LEVEL 2");
    EXPECT_EQ(Text(again, "Canvas/Pnl_Header/Pnl_Currency/Txt_Currency"), "100");
    EXPECT_EQ(Fields(again, "LevelManager", "LevelManager")["levelData"], "levels/Tutorial_02.json");
}

TEST_F(ShellEndToEnd, LevelLooksFollowTheChosenLevel) {
    // Level_02 (progress 3): the dusk sky behind the camera (and linear fog).
    host::SettingsStore store;
    // The record is planted before the program starts, and the store is closed again so that the
    // test holds no handle on the file during the run. Level 3 counts from zero and shows as
    // "LEVEL 4" below.
    store.Open(dir / "data" / "settings.db");
    store.Set("__ENTITY(GameData)#default", R"({"Level":3,"LastLevels":[]})");
    store.Close();
    // No script is needed: the state at the end of the run goes to end.json, which State("end")
    // reads.
    Run run = Mechline({"--frames", "30", "--dump-state", (dir / "end.json").string()});
    ASSERT_EQ(run.code, 0) << run.output;
    json end = State("end");
    EXPECT_EQ(Text(end, "Canvas/Pnl_Header/Txt_Level"), "LEVEL 4");
    EXPECT_TRUE(Object(end, "Level_02/Line"));
    json camera = Fields(end, "Main Camera", "Camera");
    EXPECT_EQ(camera["clearFlags"], "Skybox");
    EXPECT_EQ(Fields(end, "Main Camera", "Skybox")["material"], "levels/materials/sky_dusk.json");
}

TEST_F(ShellEndToEnd, EmptyLevelListsReportAndKeepRunningOnTheHomeMenu) {
    Dump(T(10), "home");
    Tap(T(20));
    Dump(T(25), "after");
    // The lists are emptied by commands on the command line, separated by semicolons, so the scene
    // itself stays as it is.
    Run run = Mechline({"--input", WriteTimeline(), "--frames", "30", "--exec",
                        "set LevelManager.tutorialLevels []; set LevelManager.orderedLevels []; "
                        "set LevelManager.randomLevels []"});
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(
        run.output.find("You need to assign at least 1 level to 'Ordered Levels' or 'Random Levels' list!"),
        std::string::npos)
        << run.output;
    json home = State("home");
    EXPECT_EQ(Menu(home), "home");
    EXPECT_EQ(Text(home, "Canvas/Pnl_Header/Txt_Level"), "LEVEL 1");
    // The tap at frame 20 still starts the game, so the missing level neither stops the program
    // nor blocks the menus.
    EXPECT_EQ(Menu(State("after")), "ingame");
}

// The first run switches both settings off; the second checks that they were loaded and switches
// one back on, which shows that the two are stored independently.
TEST_F(ShellEndToEnd, SoundAndVibrationSwitchesAreStoredReportedAndKeptAcrossRuns) {
    Command(T(10), "click Canvas/Menu_Home/Btn_Settings");
    Dump(T(12), "open");
    Command(T(20), "click Canvas/Pnl_Settings/Pnl_Card/Btn_Sound");
    Command(T(30), "click Canvas/Pnl_Settings/Pnl_Card/Btn_Vibration");
    Dump(T(32), "switched");
    Command(T(40), "click Canvas/Pnl_Settings/Pnl_Card/Btn_Close");
    Dump(T(42), "closed");
    Run run = Mechline({"--input", WriteTimeline(), "--frames", "50"});
    ASSERT_EQ(run.code, 0) << run.output;

    json open = State("open");
    EXPECT_TRUE(Active(open, "Canvas/Pnl_Settings"));
    EXPECT_EQ(Text(open, "Canvas/Pnl_Settings/Pnl_Card/Btn_Sound/Txt_Caption"), "SOUND: ON");
    EXPECT_EQ(Text(open, "Canvas/Pnl_Settings/Pnl_Card/Btn_Vibration/Txt_Caption"), "VIBRATION: ON");
    json switched = State("switched");
    EXPECT_EQ(Text(switched, "Canvas/Pnl_Settings/Pnl_Card/Btn_Sound/Txt_Caption"), "SOUND: OFF");
    EXPECT_EQ(Text(switched, "Canvas/Pnl_Settings/Pnl_Card/Btn_Vibration/Txt_Caption"), "VIBRATION: OFF");
    EXPECT_EQ(Fields(switched, "VibrationManager", "VibrationManager")["enabled"], false);
    json closed = State("closed");
    EXPECT_FALSE(Active(closed, "Canvas/Pnl_Settings"));
    EXPECT_EQ(Menu(closed), "home");
    EXPECT_EQ(Fields(closed, "GameManager", "GameManager")["isGameStarted"], false)
        << "taps on the settings are not a tap to play";
    // Headless: the clicks asked for sounds and none was made.
    json sound = Fields(closed, "SoundManager", "SoundManager");
    EXPECT_EQ(sound["outputOpen"], false);
    EXPECT_GT(sound["soundsRequested"].get<int>(), 0);
    EXPECT_EQ(sound["soundsPlayed"], 0);

    EXPECT_EQ(Stored("__ENTITY(SettingsData)#default"), R"({"Sound":"Off","Vibration":"Off"})");
    // Just the two switches are reported: opening and closing the panel leave no event.
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"Sound:Status:False", "Vibrate:Status:False"}));

    // The next run starts with both off, and turning sound on again is stored and reported.
    Dump(T(5), "again");
    // The "again" dump at frame 5 comes before this first click, so it shows the captions as
    // loaded and not as changed by this run.
    Command(T(10), "click Canvas/Menu_Home/Btn_Settings");
    Command(T(20), "click Canvas/Pnl_Settings/Pnl_Card/Btn_Sound");
    Dump(T(22), "soundOn");
    Run second = Mechline({"--input", WriteTimeline(), "--frames", "30"});
    ASSERT_EQ(second.code, 0) << second.output;
    json again = State("again");
    EXPECT_EQ(Text(again, "Canvas/Pnl_Settings/Pnl_Card/Btn_Sound/Txt_Caption"), "SOUND: OFF");
    EXPECT_EQ(Text(again, "Canvas/Pnl_Settings/Pnl_Card/Btn_Vibration/Txt_Caption"), "VIBRATION: OFF");
    EXPECT_EQ(Fields(again, "VibrationManager", "VibrationManager")["enabled"], false);
    EXPECT_EQ(Text(State("soundOn"), "Canvas/Pnl_Settings/Pnl_Card/Btn_Sound/Txt_Caption"), "SOUND: ON");
    EXPECT_EQ(Stored("__ENTITY(SettingsData)#default"), R"({"Sound":"On","Vibration":"Off"})");
    // The first two events come from the first run and the third from the second, as the log is
    // continued and not started over.
    EXPECT_EQ(AnalyticsNames(),
              (std::vector<std::string>{"Sound:Status:False", "Vibrate:Status:False", "Sound:Status:True"}));
}

TEST_F(ShellEndToEnd, EscapeClosesTheSettingsPanelAndDoesNothingElse) {
    Command(T(10), "click Canvas/Menu_Home/Btn_Settings");
    Dump(T(12), "open");
    Key(T(20), "Escape");
    Dump(T(22), "closed");
    Key(T(30), "Escape");  // nothing open now: nothing to close, nothing to pause
    Dump(T(32), "again");
    Tap(T(40));
    Dump(T(45), "playing");
    Run run = Mechline({"--input", WriteTimeline(), "--frames", "50"});
    ASSERT_EQ(run.code, 0) << run.output;

    EXPECT_TRUE(Active(State("open"), "Canvas/Pnl_Settings"));
    // The second Escape must leave the state just as the first one did, so both dumps go through
    // the same checks.
    for (const char* name : {"closed", "again"}) {
        SCOPED_TRACE(name);
        json dump = State(name);
        EXPECT_FALSE(Active(dump, "Canvas/Pnl_Settings"));
        EXPECT_EQ(Menu(dump), "home");
        EXPECT_EQ(Fields(dump, "GameManager", "GameManager")["isGameStarted"], false);
        EXPECT_EQ(Fields(dump, "PauseManager", "PauseManager")["isPaused"], false);
        EXPECT_FALSE(Active(dump, "Canvas/Pnl_Pause"));
    }
    EXPECT_EQ(Menu(State("playing")), "ingame") << "the program ran on and a tap still plays";
}

TEST_F(ShellEndToEnd, FocusLossPausesTheLevelAndEscapeResumesWhereItStopped) {
    Tap(T(30));
    Command(T(40), "teleport Player 8 0.1 66");  // into the head creator zone: paying, tweens, timers
    // Focus entries have no helper, so they are pushed into the timeline directly. Frame 90 is the
    // pausing frame, and its number is what the time checks below build on.
    timeline.push_back({{"t", T(90)}, {"focus", "lost"}});
    Dump(T(91), "paused");
    // 109 frames after the first paused dump, long enough for a tween or timer that ignores the
    // pause to show up in the comparison.
    Dump(T(200), "stillPaused");
    timeline.push_back({{"t", T(205)}, {"focus", "gained"}});
    Dump(T(206), "focusBack");
    Key(T(210), "Escape");
    Dump(T(260), "resumed");
    Run run = Mechline({"--input", WriteTimeline(), "--frames", "265"});
    ASSERT_EQ(run.code, 0) << run.output;

    json paused = State("paused"), stillPaused = State("stillPaused");
    EXPECT_EQ(Fields(paused, "PauseManager", "PauseManager")["isPaused"], true);
    EXPECT_TRUE(Active(paused, "Canvas/Pnl_Pause"));
    EXPECT_EQ(Menu(paused), "ingame") << "the pause panel lies over the in-game menu";
    // Frame 90 pauses before it adds its own step, so the clock stays at 89 frames.
    EXPECT_NEAR(paused["time"].get<double>(), 89 * kFrame, 1e-4) << "the pausing frame holds already";
    EXPECT_EQ(stillPaused["time"], paused["time"]) << "no simulated time passes";
    EXPECT_EQ(stillPaused["objects"], paused["objects"])
        << "tweens, timers, physics and navigation hold: nothing in the world changed";
    json focusBack = State("focusBack");
    EXPECT_EQ(Fields(focusBack, "PauseManager", "PauseManager")["isPaused"], true)
        << "the focus coming back waits for the player";

    json resumed = State("resumed");
    EXPECT_EQ(Fields(resumed, "PauseManager", "PauseManager")["isPaused"], false);
    EXPECT_FALSE(Active(resumed, "Canvas/Pnl_Pause"));
    EXPECT_EQ(Menu(resumed), "ingame");
    // Escape lands in frame 210 and the dump in frame 260, so 260 - 210 = 50 frames are added to
    // the 89 from before the pause. The paused frames count for nothing.
    EXPECT_NEAR(resumed["time"].get<double>(), (89 + 50) * kFrame, 1e-4)
        << "simulated time goes on from where it stopped";
    // Guards the equality check above, which would also pass in a world where nothing moves at
    // all.
    EXPECT_NE(resumed["objects"], paused["objects"]);
}

TEST_F(ShellEndToEnd, PauseAndResumeButtonsAndNoPauseOutsideALevelInPlay) {
    // On the home menu, before any level is in play, losing the focus must not pause. The focus is
    // given back at frame 14, ahead of the tap that starts the level.
    timeline.push_back({{"t", T(10)}, {"focus", "lost"}});
    Dump(T(12), "home");
    timeline.push_back({{"t", T(14)}, {"focus", "gained"}});
    Tap(T(30));
    Command(T(60), "click Canvas/Menu_InGame/Btn_Pause");
    Dump(T(62), "paused");
    Command(T(90), "click Canvas/Pnl_Pause/Btn_Resume");
    Dump(T(92), "resumed");
    Command(T(100), "call LevelManager.Debug_LevelComplete");
    // Escape comes one frame after the level has ended, when it must no longer open the pause
    // panel.
    Key(T(101), "Escape");
    Dump(T(105), "won");
    Run run = Mechline({"--input", WriteTimeline(), "--frames", "110"});
    ASSERT_EQ(run.code, 0) << run.output;

    json home = State("home");
    EXPECT_EQ(Fields(home, "PauseManager", "PauseManager")["isPaused"], false)
        << "nothing to pause on the menu";
    EXPECT_FALSE(Active(home, "Canvas/Pnl_Pause"));
    json paused = State("paused");
    EXPECT_EQ(Fields(paused, "PauseManager", "PauseManager")["isPaused"], true);
    EXPECT_TRUE(Active(paused, "Canvas/Pnl_Pause"));
    // The click on Pause falls in frame 60, which already holds, so 59 frames have been counted.
    EXPECT_NEAR(paused["time"].get<double>(), 59 * kFrame, 1e-4);
    json resumed = State("resumed");
    EXPECT_EQ(Fields(resumed, "PauseManager", "PauseManager")["isPaused"], false);
    EXPECT_FALSE(Active(resumed, "Canvas/Pnl_Pause"));
    // Resume is clicked in frame 90 and the dump is in frame 92: 59 + 2 = 61.
    EXPECT_NEAR(resumed["time"].get<double>(), 61 * kFrame, 1e-4);
    json won = State("won");
    EXPECT_EQ(Fields(won, "GameManager", "GameManager")["isGameOver"], true);
    EXPECT_EQ(Fields(won, "PauseManager", "PauseManager")["isPaused"], false)
        << "a level that ended stays unpaused";
}

}  // namespace

#endif  // MECHLINE_BINARY
