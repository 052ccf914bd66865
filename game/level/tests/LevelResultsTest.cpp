#include <gtest/gtest.h>

#include "game/level/LevelResults.h"
#include "game/player/tests/GameWorld.h"

namespace playertest {
namespace {

// While the in-game menu shows, every rise of the cash counter and the kill count add up; the
// card is written when the success or the fail menu comes up, and a new level starts at zero.
TEST(LevelResultsTest, CountsALevelAndWritesTheCardOfItsEnd) {
    GameWorld g;
    host::GameObject& inGame = g.world.CreateObject("InGame");
    host::GameObject& success = g.world.CreateObject("Success");
    host::GameObject& fail = g.world.CreateObject("Fail");
    auto* won = success.AddComponent<host::Text>();
    auto* lost = fail.AddComponent<host::Text>();
    success.SetActive(false);
    fail.SetActive(false);
    auto* results = g.world.CreateObject("Results").AddComponent<LevelResults>();
    results->menuInGame = &inGame;
    results->menuSuccess = &success;
    results->menuFail = &fail;
    results->successText = won;
    results->failText = lost;
    g.players->cashCount = 100;
    g.Frames(1);
    g.players->cashCount = 130;  // picked up 30
    g.Frames(1);
    g.players->cashCount = 90;  // paid 40: not earned
    g.Frames(1);
    g.players->cashCount = 100;  // picked up 10
    g.spawns->killedHuman = 3;
    g.Frames(1);
    inGame.SetActive(false);
    success.SetActive(true);
    g.Frames(1);
    EXPECT_EQ(won->text, "Robots built: 0\nKills: 3\nCash earned: 40");
    EXPECT_EQ(lost->text, "");
    // The next level, lost.
    success.SetActive(false);
    inGame.SetActive(true);
    g.spawns->killedHuman = 0;
    g.Frames(1);
    g.players->cashCount = 105;
    g.Frames(1);
    inGame.SetActive(false);
    fail.SetActive(true);
    g.Frames(1);
    EXPECT_EQ(lost->text, "Robots built: 0\nKills: 0\nCash earned: 5");
    EXPECT_EQ(won->text, "Robots built: 0\nKills: 3\nCash earned: 40");
}

TEST(LevelResultsTest, TheCardShowsFractionsOfKillsOnlyWhenThereAreSome) {
    EXPECT_EQ(LevelResults::CardText({2, 2.5f, 7}), "Robots built: 2\nKills: 2.5\nCash earned: 7");
    EXPECT_EQ(LevelResults::CardText({12, 8, 1200}), "Robots built: 12\nKills: 8\nCash earned: 1200");
}

}  // namespace
}  // namespace playertest
