/*
 * Checks how the manager's lists take in markers and let go of destroyed ones. Markers append
 * themselves when they begin, and two separate mechanisms remove dead references: a cleanup during
 * frames, which acts on a marker list once it is over that list's threshold, and Front, which
 * cleans a list when its first entry is dead. List order has to survive both, since an entry's
 * position is its slot number.
 */
#include "game/common/ProductionLineManager.h"

#include <gtest/gtest.h>

#include "LineWorld.h"

namespace linetest {
namespace {

TEST(ProductionLineManagerTest, MarkersJoinTheirListsInBeginOrder) {
    LineWorld w;
    w.Begin();
    ASSERT_EQ(w.line->HeadLocationList.size(), 6u) << "six head slots, nothing destroyed: all kept";
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(w.line->HeadLocationList[i]->name(), "HeadSlot_" + std::to_string(i));
    EXPECT_EQ(w.line->BodyPosList.size(), 5u);
    EXPECT_EQ(w.line->ArmorPoints.size(), 4u);
    EXPECT_EQ(w.line->BodyMontajPos.size(), 1u);
    EXPECT_EQ(w.line->LegLocationList.front()->transform().position(), kFinishSlot0);
}

TEST(ProductionLineManagerTest, DestroyedMarkersGoOnceAListIsOverItsThreshold) {
    LineWorld w;
    w.Begin();
    // A level change: the old markers are destroyed, five new head slots and a new montage point
    // append themselves behind them.
    std::vector<host::Ref<host::GameObject>> old = w.line->HeadLocationList;
    // The last slot is destroyed directly on the next line, so it is taken off the copy to keep
    // the loop from destroying it twice.
    old.pop_back();
    w.world.Destroy(*w.line->HeadLocationList.back());
    for (const auto& slot : old) w.world.Destroy(*slot);
    const host::Ref<host::GameObject> oldMontage = w.line->BodyMontajPos.front();
    w.world.Destroy(*oldMontage);
    w.Frames(1);
    EXPECT_EQ(w.line->HeadLocationList.size(), 6u) << "not over the threshold of 5 yet: dead entries stay";
    // Six dead and five new entries make 11, over the threshold, and the cleanup leaves exactly
    // the five live ones in their order. For the montage point 1 + 1 = 2 is over its threshold of
    // 1.
    w.Markers<HeadPosCheckActor>("NewSlot", {0, 0, 0}, {0, 0, 1}, 5);
    w.Markers<BodyMontagePosCheckActor>("NewMontage", {1, 1, 1}, {}, 1);
    w.Frames(2);
    ASSERT_EQ(w.line->HeadLocationList.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(w.line->HeadLocationList[i]->name(), "NewSlot_" + std::to_string(i));
    ASSERT_EQ(w.line->BodyMontajPos.size(), 1u);
    EXPECT_EQ(w.line->BodyMontajPos.front()->name(), "NewMontage_0");
}

// A dead reference can thus stay at the front of a montage list, so whoever reads that entry has
// to check that it is alive.
TEST(ProductionLineManagerTest, ALoneDeadMontageMarkerIsKept) {
    LineWorld w;
    w.Begin();
    w.world.Destroy(*w.line->ArmMontajPos.front());
    w.Frames(2);
    ASSERT_EQ(w.line->ArmMontajPos.size(), 1u) << "one entry is not over the threshold of 1";
    EXPECT_FALSE(w.line->ArmMontajPos.front().alive());
}

// Front is static and works on a plain list, so no level has to begin. The dead b stays while a is
// alive; when a goes, one call removes both and returns c, and with c gone it returns null and
// leaves the list empty.
TEST(ProductionLineManagerTest, FrontDropsDeadEntriesOnlyWhenTheFirstIsGone) {
    LineWorld w;
    host::GameObject& a = w.world.CreateObject("a");
    host::GameObject& b = w.world.CreateObject("b");
    host::GameObject& c = w.world.CreateObject("c");
    ProductionLineManager::ObjectList list{a.ref(), b.ref(), c.ref()};
    w.world.Destroy(b);
    w.Frames(1);
    EXPECT_EQ(ProductionLineManager::Front(list), &a);
    EXPECT_EQ(list.size(), 3u) << "a live first entry: the list is left alone";
    w.world.Destroy(a);
    w.Frames(1);
    EXPECT_EQ(ProductionLineManager::Front(list), &c);
    EXPECT_EQ(list.size(), 1u);
    w.world.Destroy(c);
    w.Frames(1);
    EXPECT_EQ(ProductionLineManager::Front(list), nullptr);
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace linetest
