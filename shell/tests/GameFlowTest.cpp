// The game status flow through the real managers and menu actor: start-up, play, the end of a
// level, continue and retry, with stored progress and analytics.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "host/core/Log.h"
#include "shell/tests/ShellFixture.h"

namespace shelltest {
namespace {

using Vantoro::Managers::OnOffSwitch;

// A fresh data directory for each test keeps stored progress from leaking into the next one. A
// ShellWorld is a local of the test body, so it is gone before the destructor removes the
// directory under it.
class GameFlowTest : public ::testing::Test {
protected:
    ~GameFlowTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir = FreshDataDir();
};

TEST_F(GameFlowTest, StartUpShowsHomeWithLevelOneAndDefaultGold) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    EXPECT_EQ(s.VisibleMenu(), "home");
    EXPECT_TRUE(s.Shown(s.ui->pnl_Header));
    EXPECT_FALSE(s.Shown(s.ui->obj_LevelCompleted));
    EXPECT_EQ(s.ui->txt_Level->text, "LEVEL 1");
    EXPECT_EQ(s.ui->txtCurrency->text, "100");
    EXPECT_EQ(s.BuiltLevelName(), "Tutorial_01");
    EXPECT_FALSE(s.game->IsGameStarted());
    // The granted gold is not stored until the first change.
    EXPECT_FALSE(host::SettingsStore::Shared().Has("__ENTITY(CurrencyData)#default"));
    EXPECT_EQ(s.currency->CurrencyData()->Gold, 100);
}

TEST_F(GameFlowTest, TapStartsAndInGameMenuFollowsOneFrameLater) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(2);
    s.Tap();
    // Stepping one frame at a time separates the two changes: the status switches in the first
    // frame and the menu in the second.
    s.Frames(1);
    EXPECT_TRUE(s.game->IsGameStarted());
    EXPECT_EQ(s.VisibleMenu(), "home");
    s.Frames(1);
    EXPECT_EQ(s.VisibleMenu(), "ingame");
    EXPECT_EQ(s.AnalyticsNames(),
              (std::vector<std::string>{"Start Level 01", "Button:Clicked:BtnClick_Play"}));
}

TEST_F(GameFlowTest, VisiblePlayButtonTakesTapsItself) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    // With the button shown, a tap on the screen must not start the game as well; only a press on
    // the button does. The three frames after the tap leave time for a wrong start to appear.
    s.ui->btn_Play->gameObject().SetActive(true);
    s.Frames(1);
    s.Tap();
    s.Frames(3);
    EXPECT_FALSE(s.game->IsGameStarted());
    s.ui->btn_Play->Press();
    EXPECT_TRUE(s.game->IsGameStarted());
}

TEST_F(GameFlowTest, WinOpensSuccessAfterDelayStoresProgressAndContinueBuildsNextLevel) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    s.Tap();
    s.Frames(3);
    // Held from before the win, so that the destruction of this very object can be checked after
    // the next level is built.
    host::Ref<host::GameObject> first = s.levelManager->levelObject();
    ASSERT_TRUE(first.alive());
    s.levelManager->levelActor->FinishLevel(true, 0.2f);
    // The status and the stored progress change within the FinishLevel call; the 0.2 s delay holds
    // back just the menus.
    EXPECT_TRUE(s.game->IsGameOver());
    EXPECT_EQ(s.StoredGameData(), R"({"Level":1,"LastLevels":["Tutorial_01"]})");
    // 0.2 s is 12 frames of 1/60 s: the menu switches on the 12th, not before.
    s.Frames(11);
    EXPECT_EQ(s.VisibleMenu(), "ingame");
    EXPECT_TRUE(s.Shown(s.ui->pnl_Header));
    s.Frames(1);
    EXPECT_EQ(s.VisibleMenu(), "success");
    EXPECT_FALSE(s.Shown(s.ui->pnl_Header));
    EXPECT_TRUE(s.Shown(s.ui->obj_LevelCompleted));
    // Taps do nothing after game over.
    s.Tap();
    s.Frames(2);
    EXPECT_EQ(s.VisibleMenu(), "success");

    // Press does its work at once: the menu, the caption and the new level are checked without a
    // frame in between. The old level's end is checked one frame later.
    s.ui->btn_Continue->Press();
    EXPECT_FALSE(s.game->IsGameStarted());
    EXPECT_EQ(s.VisibleMenu(), "home");
    EXPECT_EQ(s.ui->txt_Level->text, "LEVEL 2");
    EXPECT_TRUE(s.Shown(s.ui->pnl_Header));
    EXPECT_FALSE(s.Shown(s.ui->obj_LevelCompleted));
    EXPECT_EQ(s.BuiltLevelName(), "Tutorial_02");
    s.Frames(1);
    EXPECT_FALSE(first.alive()) << "the won level is destroyed";
    // There is no "Start Level 02" yet, because Continue leads back to the home menu, where the
    // next level waits for a tap.
    EXPECT_EQ(s.AnalyticsNames(),
              (std::vector<std::string>{"Start Level 01", "Button:Clicked:BtnClick_Play", "Complete Level 01",
                                        "Button:Clicked:BtnClick_Continue"}));
}

TEST_F(GameFlowTest, DebugFinishHasNoDelayAndFailureRetryRebuildsSameLevel) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    s.Tap();
    s.Frames(2);
    s.levelManager->Debug_LevelFailed();
    s.Frames(1);
    EXPECT_EQ(s.VisibleMenu(), "fail");
    EXPECT_FALSE(s.Shown(s.ui->obj_LevelCompleted));
    EXPECT_EQ(s.StoredGameData(), "") << "a loss changes nothing stored";
    // The rebuilt level has the same name as the lost one, so the name alone can't prove a
    // rebuild; the old reference is kept to compare the objects.
    host::Ref<host::GameObject> lost = s.levelManager->levelObject();
    s.ui->btn_Retry->Press();
    EXPECT_EQ(s.VisibleMenu(), "home");
    EXPECT_EQ(s.ui->txt_Level->text, "LEVEL 1");
    EXPECT_EQ(s.BuiltLevelName(), "Tutorial_01");
    EXPECT_NE(host::Ref<host::GameObject>(s.levelManager->levelObject()), lost);
    EXPECT_EQ(s.AnalyticsNames().back(), "Button:Clicked:BtnClick_Retry");
    // Index 2 follows the start event and the click on Play.
    EXPECT_EQ(s.AnalyticsNames()[2], "Fail Level 01");
}

TEST_F(GameFlowTest, DevelopmentKeysFinishTheLevel) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    s.Tap();
    s.Frames(2);
    s.input.QueueKeyPress("F7");
    s.Frames(2);
    EXPECT_EQ(s.VisibleMenu(), "fail");
    s.ui->btn_Retry->Press();
    // The tap follows the retry with no frame between them and must still start the rebuilt level,
    // or the F6 below would be tried on a level not in play.
    s.Tap();
    s.Frames(2);
    s.input.QueueKeyPress("F6");
    s.Frames(2);
    EXPECT_EQ(s.VisibleMenu(), "success");
    // One loss and one win add up to 1: F7 leaves the count alone and F6 raises it.
    EXPECT_EQ(s.game->gameData()->Level, 1);
}

TEST_F(GameFlowTest, RepeatedPlayAndRepeatedFinishAreIgnored) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    s.ui->BtnClick_Play();
    // The second click is logged like the first, but the level starts once, so the expected list
    // has two clicks and a single start.
    s.ui->BtnClick_Play();
    s.Frames(2);
    s.levelManager->levelActor->FinishLevel(true, 0);
    // The first result stands. A repeated win must not raise Level to 2, and a late failure must
    // not turn the success menu into the fail menu.
    s.levelManager->levelActor->FinishLevel(true, 0);
    s.levelManager->levelActor->FinishLevel(false, 0);
    s.Frames(1);
    EXPECT_EQ(s.game->gameData()->Level, 1);
    EXPECT_EQ(s.StoredGameData(), R"({"Level":1,"LastLevels":["Tutorial_01"]})");
    EXPECT_EQ(s.VisibleMenu(), "success");
    EXPECT_EQ(s.AnalyticsNames(),
              (std::vector<std::string>{"Start Level 01", "Button:Clicked:BtnClick_Play",
                                        "Button:Clicked:BtnClick_Play", "Complete Level 01"}));
}

// Walks the restart calls through the ready, playing and over states in one world, so each step
// relies on the state the previous one left.
TEST_F(GameFlowTest, RestartGuards) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    // Retry while ready or playing: ignored.
    s.ui->BtnClick_Retry();
    EXPECT_EQ(s.BuiltLevelName(), "Tutorial_01");
    s.ui->BtnClick_Play();
    s.ui->BtnClick_Retry();
    EXPECT_TRUE(s.game->IsGameStarted());
    EXPECT_FALSE(s.game->IsGameOver());
    // A forced restart while playing goes back to ready with the same level.
    host::Ref<host::GameObject> before = s.levelManager->levelObject();
    // Unlike Retry, this call works in the middle of play. The new object shows that the level was
    // rebuilt and not merely reset.
    s.game->BtnClick_ForceRestart({});
    EXPECT_FALSE(s.game->IsGameStarted());
    EXPECT_NE(host::Ref<host::GameObject>(s.levelManager->levelObject()), before);
    // A forced restart while over: ignored.
    s.ui->BtnClick_Play();
    s.levelManager->Debug_LevelFailed();
    s.game->BtnClick_ForceRestart({});
    EXPECT_TRUE(s.game->IsGameOver());
    // Play while over: ignored.
    s.ui->BtnClick_Play();
    EXPECT_TRUE(s.game->IsGameOver());
}

TEST_F(GameFlowTest, ContinueWithoutStartButtonPlaysAtOnce) {
    ShellWorld s(dir);
    // With the switch off, Continue skips the wait on the home menu and starts the next level
    // itself. The home menu is still visible right after the press, as the in-game menu follows a
    // frame later here too.
    s.Build(StandardLists(), OnOffSwitch::Off);
    s.Frames(1);
    s.ui->BtnClick_Play();
    s.Frames(2);
    s.levelManager->Debug_LevelComplete();
    s.Frames(1);
    s.ui->btn_Continue->Press();
    EXPECT_TRUE(s.game->IsGameStarted());
    EXPECT_FALSE(s.game->IsGameOver());
    EXPECT_EQ(s.VisibleMenu(), "home");
    s.Frames(1);
    EXPECT_EQ(s.VisibleMenu(), "ingame");
    EXPECT_EQ(s.ui->txt_Level->text, "LEVEL 2");
    // The click is reported after the push, which has started the next level already.
    EXPECT_EQ(s.AnalyticsNames(),
              (std::vector<std::string>{"Start Level 01", "Button:Clicked:BtnClick_Play", "Complete Level 01",
                                        "Start Level 02", "Button:Clicked:BtnClick_Continue"}));
}

TEST_F(GameFlowTest, FinishWhileReadyGoesStraightToOver) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    s.levelManager->Debug_LevelComplete();
    // Finishing from the ready state sets both flags, as if the level had been started first. The
    // tap after it must not begin a new play.
    EXPECT_TRUE(s.game->IsGameStarted());
    EXPECT_TRUE(s.game->IsGameOver());
    s.Tap();
    s.Frames(2);
    EXPECT_EQ(s.VisibleMenu(), "success");
}

// What another program reading settings.db sees of the progress record while a win is handled.
std::string CommittedGameData(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // Stays as it is when the file can't be opened, the query fails or there is no row, so a
    // caller can tell a missing record from an empty one.
    std::string out = "<none>";
    sqlite3_stmt* st = nullptr;
    // A second, read-only connection sees just what has been committed, not the pending changes of
    // the connection that handles the win.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = '__ENTITY(GameData)#default'", -1, &st,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The statement goes first, since SQLite refuses to close a connection with an open statement.
    // Both calls accept null, and a failed open can still leave a handle to close. The column text
    // was copied into out beforehand, as finalizing ends its lifetime.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The probe is named as a template argument when it is subscribed and so can't capture anything.
// It shares its file and its findings with the test through these two variables.
std::vector<std::string> seenDuringTheWin;
std::filesystem::path probedFile;
void ProbeStoredProgress(const host::Args&) {
    seenDuringTheWin.push_back(CommittedGameData(probedFile));
}

TEST_F(GameFlowTest, AWinStoresTheWonLevelAndTheNewLevelInOneCommit) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    s.Tap();
    s.Frames(3);
    probedFile = dir / "settings.db";
    // The variable outlives the test, so entries from an earlier repetition in the same process
    // would spoil the comparison.
    seenDuringTheWin.clear();
    // After both the won level's name and the level have been set: nothing may be committed
    // before the whole change is, or a kill there would keep half of it.
    s.levelManager->Subscribe("FinishLevel",
                              Vantoro::ManagerFramework::Subscription::Of<&ProbeStoredProgress>(),
                              Vantoro::ManagerFramework::Priority::Low);
    s.levelManager->levelActor->FinishLevel(true, 0.2f);
    // The single entry proves that the probe ran once during the win, and its value that no record
    // was committed at that point. An empty list would mean that it was not called at all.
    EXPECT_EQ(seenDuringTheWin, std::vector<std::string>{"<none>"});
    EXPECT_EQ(CommittedGameData(probedFile), R"({"Level":1,"LastLevels":["Tutorial_01"]})");
}

TEST_F(GameFlowTest, SecondRunContinuesFromStoredProgressAndGold) {
    {
        // The inner scope ends the first world before the second is built on the same directory,
        // as a restart of the program would.
        ShellWorld s(dir);
        s.Build(StandardLists());
        s.Frames(1);
        // 100 by default plus 25 gives the 125 expected after the restart.
        s.currency->AddCurrency(25);
        s.ui->BtnClick_Play();
        s.Frames(2);
        s.levelManager->Debug_LevelComplete();
        s.Frames(2);
    }
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    EXPECT_EQ(s.ui->txt_Level->text, "LEVEL 2");
    EXPECT_EQ(s.ui->txtCurrency->text, "125");
    EXPECT_EQ(s.BuiltLevelName(), "Tutorial_02");
}

TEST_F(GameFlowTest, EmptyLevelListsLogTheErrorAndKeepTheHomeMenu) {
    // Created before the world, so that errors logged while it is being built are caught too.
    host::LogCapture log;
    ShellWorld s(dir);
    // All three level lists are empty.
    s.Build({});
    s.Frames(3);
    EXPECT_TRUE(log.Contains(LevelManager::kNoLevelError));
    EXPECT_EQ(s.VisibleMenu(), "home");
    EXPECT_EQ(s.levelManager->levelObject(), nullptr);
    s.Tap();
    s.Frames(2);
    EXPECT_EQ(s.VisibleMenu(), "ingame");
}

TEST_F(GameFlowTest, LevelWithoutLevelActorIsBuiltAndReported) {
    host::LogCapture log;
    ShellWorld s(dir);
    // One level in the first list, with the flag that gives it a LevelActor set to false.
    s.Build({{{"Bare", false}}, {}, {}});
    s.Frames(1);
    EXPECT_EQ(s.BuiltLevelName(), "Bare");
    EXPECT_FALSE(s.levelManager->levelActor.alive());
    EXPECT_TRUE(log.Contains("has no LevelActor"));
}

TEST_F(GameFlowTest, TamperedStoredLevelIsShownAndAdvancedWithinRange) {
    struct Case {
        const char* stored;
        const char* shown;
        const char* started;   // the analytics event
        const char* afterWin;  // the record saved by a win
    };
    // A negative level acts as 0: it shows as 1, and a win stores 1. The second case is the
    // largest int, where the usual step of one for the caption or for a win would overflow, so
    // both stay at 2147483647.
    const Case cases[] = {
        {R"({"Level":-5})", "LEVEL 1", "Start Level 01", R"({"Level":1,)"},
        {R"({"Level":2147483647})", "LEVEL 2147483647", "Start Level 2147483647", R"({"Level":2147483647,)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case needs an empty directory, or the analytics of the previous case would still
        // stand at index 0.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        host::SettingsStore::Shared().Open(dir / "settings.db");
        host::SettingsStore::Shared().Set("__ENTITY(GameData)#default", c.stored);
        // The shared store is closed after planting the record, because the world built next works
        // on the same file.
        host::SettingsStore::Shared().Close();
        ShellWorld s(dir);
        s.Build(StandardLists());
        s.Frames(1);
        EXPECT_EQ(s.ui->txt_Level->text, c.shown);
        EXPECT_FALSE(s.BuiltLevelName().empty());
        s.Tap();
        s.Frames(2);
        ASSERT_FALSE(s.AnalyticsNames().empty());
        EXPECT_EQ(s.AnalyticsNames()[0], c.started);
        s.levelManager->levelActor->FinishLevel(true, 0);
        s.Frames(1);
        // rfind from position 0 tests for a prefix, which leaves the LastLevels part of the record
        // open.
        EXPECT_EQ(s.StoredGameData().rfind(c.afterWin, 0), 0u) << s.StoredGameData();
    }
}

TEST_F(GameFlowTest, StoredGoldAboveDefaultStays) {
    host::SettingsStore::Shared().Open(dir / "settings.db");
    host::SettingsStore::Shared().Set("__ENTITY(CurrencyData)#default", R"({"Gold":250})");
    host::SettingsStore::Shared().Close();
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    EXPECT_EQ(s.ui->txtCurrency->text, "250");
    // The default of 100 neither replaces nor adds to the stored 250. Subtracting is not cut off
    // at zero: 250 - 300 is stored as -50.
    s.currency->SubstractCurrency(300);
    EXPECT_EQ(host::SettingsStore::Shared().GetString("__ENTITY(CurrencyData)#default"), R"({"Gold":-50})");
}

}  // namespace
}  // namespace shelltest
