/*
 * Upgrades the level's inner section and checks that the small floor and its borders give way to
 * the large ones and that the path graph follows. The graph is scanned once in SetUp and after
 * that only by the upgrade, so a point on the large floor alone tells whether a new scan has run.
 */
#include <gtest/gtest.h>

#include "game/upgrades/InnerSectionSpecial.h"
#include "game/upgrades/tests/UpgradeWorld.h"
#include "host/nav/PathGraph.h"
#include "host/physics/BoxCollider.h"

namespace upgradetest {
namespace {

// A 10 m floor and a 20 m one, each with its border, and a path graph that is scanned by hand.
class InnerSectionTest : public ::testing::Test {
protected:
    InnerSectionTest() {
        host::World::InitBatch batch(g.world);
        host::GameObject& root = g.world.CreateObject("Level");
        graph = root.AddComponent<host::PathGraph>();
        // With no scan at start, the graph changes only when Scan is called, which the tests rely
        // on to tell an old graph from a new one.
        graph->scanOnStart = false;
        level = root.AddComponent<LevelSpecial>();
        level->pathfinding = graph;
        host::GameObject& section = g.world.CreateObject("InnerSection", &root);
        inner = section.AddComponent<InnerSectionSpecial>();
        auto floor = [&](const char* name, float length, bool active) {
            host::GameObject& f = g.world.CreateObject(name, &section);
            // Centring the box at half its length makes each floor start at x 0, and its top lies
            // at y 0. The floors end at x 10 and x 20, so x 15 is covered only by the larger one.
            f.transform().SetPosition({length / 2, -0.5f, 0});
            f.AddComponent<host::BoxCollider>()->size = {length, 1, 10};
            f.SetActive(active);
            return f.ref();
        };
        auto piece = [&](const char* name, bool active) {
            host::GameObject& p = g.world.CreateObject(name, &section);
            p.SetActive(active);
            return p.ref();
        };
        inner->innerPlaneLv1 = floor("InnerPlaneLv1", 10, true);
        inner->innerPlaneLv2 = floor("InnerPlaneLv2", 20, false);
        inner->lv1RightBoarder = piece("RightLv1", true);
        inner->lv2RightBoarder = piece("RightLv2", false);
        inner->frontBoarderLv1 = piece("FrontLv1", true);
        inner->frontBoarderLv2 = piece("FrontLv2", false);
        inner->backBoarderLv1 = piece("BackLv1", true);
        inner->backBoarderLv2 = piece("BackLv2", false);
    }
    void SetUp() override {
        // The big floor of the player's world is out of the way.
        g.world.Find("Floor")->SetActive(false);
        g.Frames(1);
        // The scan is asserted here and not in the constructor, where a fatal googletest assertion
        // cannot be used.
        ASSERT_TRUE(graph->Scan());
    }
    bool Walkable(float x) const {
        host::Vec3 out;
        // The reach of 0.3 is far less than the 5 m from x 15 to the small floor's edge, so that
        // edge cannot count as a hit.
        return graph->ClosestPoint({x, 0, 0}, out, 0.3f);
    }

    GameWorld g;
    host::PathGraph* graph = nullptr;
    LevelSpecial* level = nullptr;
    InnerSectionSpecial* inner = nullptr;
};

TEST_F(InnerSectionTest, TheLargerSectionSwapsEveryPieceAndRescansAfterATenthOfASecond) {
    ASSERT_FALSE(Walkable(15));
    inner->Upgrade();
    EXPECT_EQ(inner->innerSectionLevel, InnerSectionLevel::Level2);
    for (const auto* pair :
         {&inner->innerPlaneLv1, &inner->lv1RightBoarder, &inner->frontBoarderLv1, &inner->backBoarderLv1})
        EXPECT_FALSE((*pair)->activeSelf()) << (*pair)->name();
    for (const auto* pair :
         {&inner->innerPlaneLv2, &inner->lv2RightBoarder, &inner->frontBoarderLv2, &inner->backBoarderLv2})
        EXPECT_TRUE((*pair)->activeSelf()) << (*pair)->name();
    // The two waits add up to 0.05 s and 0.15 s, one on each side of the delayed scan.
    g.Seconds(0.05f);
    EXPECT_FALSE(Walkable(15)) << "not scanned yet";
    g.Seconds(0.1f);
    EXPECT_TRUE(Walkable(15));
}

TEST_F(InnerSectionTest, ASecondUpgradeChangesNothingAndScansNoMore) {
    inner->Upgrade();
    g.Seconds(0.2f);
    // The swap is undone by hand after the first scan, so a second swap would show in the floors,
    // and a second scan would find x 15 empty and make it unwalkable.
    inner->innerPlaneLv1->SetActive(true);
    inner->innerPlaneLv2->SetActive(false);
    inner->Upgrade();
    g.Seconds(0.2f);
    EXPECT_TRUE(inner->innerPlaneLv1->activeSelf());
    EXPECT_FALSE(inner->innerPlaneLv2->activeSelf());
    EXPECT_TRUE(Walkable(15)) << "no second scan";
}

TEST_F(InnerSectionTest, TheKeyGUpgrades) {
    // The key is only queued here; the frame that follows delivers it to the section.
    g.input.QueueKey("G", true);
    g.Frames(1);
    EXPECT_EQ(inner->innerSectionLevel, InnerSectionLevel::Level2);
}

}  // namespace
}  // namespace upgradetest
