/*
 * Sends parts through the production line by publishing creation events, stepping frames, and
 * reading the manager's lists, the actors' flags and the positions. A head passes from HeadList
 * through HeadBodyList and HeadBodyArmList to HeadBodyArmLegList and HeadFinishList; a landing
 * destroys the loose part and shows the matching hidden model inside the head. Tests on the
 * fixture share its setup but get a fresh world each, while the tests that loop over cases build a
 * world per case. Actors and parts have to be picked out of a list before the merge that removes
 * them from it. The last test drives a door and needs no parts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LineWorld.h"
#include "game/production/OpenDoorActor.h"

namespace linetest {
namespace {

// GoogleTest builds a new fixture object for each test, so limits, lists and counters changed by
// one test do not reach the next.
class AssemblyTest : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so w is complete here although it is
    // declared further down.
    AssemblyTest() { w.Begin(); }
    // This looks only in HeadList, which a head leaves when its body lands. Tests that follow a
    // head further keep the returned reference; calling this again after the merge would make at()
    // throw.
    host::GameObject& Head(size_t i = 0) { return *w.line->HeadList.at(i); }
    LineWorld w;
};

// No frame runs between the events and the checks, so the spawners have to do their work inside
// the event call itself.
TEST_F(AssemblyTest, SpawnersPlaceHeadsUnturnedInTheLevelAndPartsTurnedAtTheRoot) {
    w.Create("OnHeadCreate");
    w.Create("OnBodyCreate");
    w.Create("OnArmCreate");
    w.Create("OnLegCreate");
    ASSERT_EQ(w.line->HeadList.size(), 1u);
    host::GameObject& head = Head();
    EXPECT_EQ(head.parent(), w.level);
    EXPECT_TRUE(head.GetComponent<HeadActor>()->iamhead);
    EXPECT_TRUE(Near(head.transform().position(), kHeadSpawn));
    EXPECT_TRUE(Near(head.transform().eulerAngles(), {}));
    for (auto* list : {&w.line->BodyList, &w.line->ArmList, &w.line->LegList}) {
        ASSERT_EQ(list->size(), 1u);
        host::GameObject& part = *list->front();
        EXPECT_EQ(part.parent(), nullptr) << part.name();
        // The angle between the two rotations is compared, not their Euler values, because one
        // rotation can be written as several Euler triples.
        EXPECT_NEAR(host::Quat::Angle(part.transform().rotation(), host::Quat::Euler(0, 180, 0)), 0, 0.1f);
    }
    EXPECT_EQ(w.line->bodyListIndex, 1);
    EXPECT_EQ(w.line->armListIndex, 1);
    EXPECT_EQ(w.line->legListIndex, 1);
}

// Seven requests per kind leave five objects, and bodyListIndex stops at 5 with them, so a refused
// request must not advance the counter. No frame runs in the loop, so no merge can free a place
// meanwhile.
TEST_F(AssemblyTest, AFullKindSpawnsNothing) {
    for (int i = 0; i < 7; ++i) {
        w.Create("OnHeadCreate");
        w.Create("OnBodyCreate");
    }
    EXPECT_EQ(w.line->HeadList.size(), 5u);
    EXPECT_EQ(w.line->BodyList.size(), 5u);
    EXPECT_EQ(w.line->bodyListIndex, 5);
}

// Four seconds let both heads settle: the first at slot 0, the second one step behind at z 57.5 +
// 2.6 = 60.1. Standing at slot 0 is not enough to become ready; without a body the flag stays
// false.
TEST_F(AssemblyTest, AHeadWithoutABodyWaitsAtHeadSlotZero) {
    w.Create("OnHeadCreate");
    w.Create("OnHeadCreate");
    w.Seconds(4);
    EXPECT_TRUE(Near(Head(0).transform().position(), kHeadSlot0));
    EXPECT_TRUE(Near(Head(1).transform().position(), w.line->HeadLocationList[1]->transform().position()));
    EXPECT_FALSE(Head(0).GetComponent<HeadActor>()->readytobodymerge);
}

// One head through the whole line: body, arms and legs in that order, each at its fixed point,
// then away to the finish slot and the armor station.
TEST_F(AssemblyTest, AHeadTakesItsBodyArmsAndLegsInOrderAndLeavesTheLine) {
    w.Create("OnHeadCreate");
    host::GameObject& head = Head();
    HeadActor& actor = *head.GetComponent<HeadActor>();
    // Leg and arm are made before the body on purpose: both wait in their lists while the head is
    // bare, and the order of creation must not change the order of assembly.
    w.Create("OnLegCreate");
    w.Create("OnArmCreate");
    w.Seconds(3);
    EXPECT_FALSE(w.Inner(head, {0, 0, 1})->activeSelf()) << "no arms before the body";
    EXPECT_TRUE(actor.iamhead);
    w.Create("OnBodyCreate");
    // A Ref can still be asked whether its object is alive after the merge destroys the part; a
    // plain C++ reference would dangle at that point.
    const host::Ref<host::GameObject> body = w.line->BodyList.front();
    host::GameObject* bodyModel = w.Inner(head, {0, 0});
    auto* bodyRb = bodyModel->GetComponent<host::Rigidbody>();
    int frames = 0;
    // The cap of 600 frames is 10 s, so a merge that does not happen ends in the failed assertion
    // below and not in an endless loop.
    while (body.alive() && frames < 600) {
        w.Frames(1);
        ++frames;
    }
    ASSERT_FALSE(body.alive()) << "the body merged";
    EXPECT_TRUE(bodyModel->activeSelf());
    EXPECT_TRUE(w.Inner(head, {0, 0, 0})->activeSelf()) << "the body also shows its child 0";
    EXPECT_FALSE(w.Inner(head, {0, 0, 0, 0})->activeSelf());
    EXPECT_FALSE(w.Inner(head, {0, 0, 1})->activeSelf());
    // The template switches gravity off on this rigid body, so a velocity above zero cannot come
    // from falling.
    EXPECT_GT(bodyRb->velocity().magnitude(), 0) << "the inner model got its jolt";
    EXPECT_TRUE(Near(head.transform().position(), kBodyMontage, 0.05f));
    EXPECT_TRUE(w.line->BodyList.empty());
    EXPECT_TRUE(w.line->HeadList.empty());
    ASSERT_EQ(w.line->HeadBodyList.size(), 1u);
    // Between the landing and the next stage the head is neither: iamhead is already cleared and
    // iambody is not yet set. Code that reads these flags has to cope with both being false.
    EXPECT_FALSE(actor.iamhead);
    EXPECT_FALSE(actor.iambody);
    // 0.55 s is 33 frames, just past the half second after which the stage flag follows the
    // landing.
    w.Seconds(0.55f);
    EXPECT_TRUE(actor.iambody);

    // This is the arm created before the body; it is still the first entry because nothing could
    // take it until now.
    const host::Ref<host::GameObject> arm = w.line->ArmList.front();
    frames = 0;
    while (arm.alive() && frames < 900) {
        w.Frames(1);
        ++frames;
    }
    ASSERT_FALSE(arm.alive());
    EXPECT_TRUE(w.Inner(head, {0, 0, 1})->activeSelf());
    EXPECT_TRUE(Near(head.transform().position(), kArmMontage, 0.05f));
    EXPECT_EQ(w.line->HeadBodyArmList.size(), 1u);
    EXPECT_TRUE(w.line->HeadBodyList.empty());

    const host::Ref<host::GameObject> leg = w.line->LegList.front();
    frames = 0;
    while (leg.alive() && frames < 900) {
        w.Frames(1);
        ++frames;
    }
    ASSERT_FALSE(leg.alive());
    EXPECT_TRUE(w.Inner(head, {0, 0, 0, 0})->activeSelf());
    EXPECT_TRUE(Near(head.transform().position(), kLegMontage, 0.05f));
    w.Frames(1);
    // One frame after the landing the head may still be in HeadBodyArmLegList or already in
    // HeadFinishList. The sum accepts either moment but not a head that is in both or in neither.
    ASSERT_EQ(w.line->HeadFinishList.size() + w.line->HeadBodyArmLegList.size(), 1u);
    w.Seconds(0.6f);
    EXPECT_TRUE(actor.iamleg);
    EXPECT_TRUE(w.line->HeadBodyArmLegList.empty());
    ASSERT_EQ(w.line->HeadFinishList.size(), 1u);
    EXPECT_EQ(w.line->HeadFinishList.front(), &head);
    // The default tolerance of 0.02 applies here because the head has come to rest, while the
    // montage checks above allow 0.05.
    w.Seconds(2.2f);
    EXPECT_TRUE(Near(head.transform().position(), kArmorPoint0));
}

// A body becomes ready with no head on the line, so readiness depends on its own place in the
// queue. The second body moves up only when the first has left BodyList.
TEST_F(AssemblyTest, OnlyTheFirstOfTwoBodiesMergesAndTheSecondIsReadyOneSecondAfterReachingSlotZero) {
    w.Create("OnBodyCreate");
    w.Create("OnBodyCreate");
    w.Seconds(3);
    // The reference named first is not used after the head arrives, because its merge destroys
    // that object. The other one stays valid, since only one head is made and nobody takes the
    // second body.
    BodyActor& first = *w.line->BodyList[0]->GetComponent<BodyActor>();
    BodyActor& second = *w.line->BodyList[1]->GetComponent<BodyActor>();
    EXPECT_TRUE(first.readytoheadmerge);
    EXPECT_FALSE(second.readytoheadmerge);
    EXPECT_TRUE(Near(second.transform().position(), w.line->BodyPosList[1]->transform().position(), 0.05f));
    w.Create("OnHeadCreate");
    w.Seconds(3);
    ASSERT_EQ(w.line->BodyList.size(), 1u);
    EXPECT_EQ(w.line->BodyList.front(), &second.gameObject());
    EXPECT_FALSE(second.merged);
    // The second body needs a pause at slot 0 before it may merge; 3 s after the head's creation
    // it has moved up but not merged, and 1.2 s more cover the pause.
    w.Seconds(1.2f);
    EXPECT_TRUE(second.ready);
    EXPECT_TRUE(second.readytoheadmerge);
}

// Robots waiting for the gym and heads already leaving the line share one limit. With 2 + 1 = 3
// against a limit of 3 the leg holds; taking one robot away gives 2, and the merge goes ahead
// without any new event.
TEST_F(AssemblyTest, TheLegMergeWaitsWhileTheGymHasNoRoom) {
    w.limits->gymWaitingLimit = 3;
    for (int i = 0; i < 2; ++i) w.robots->robotQueueGymList.push_back(w.world.CreateObject("robot").ref());
    w.line->HeadFinishList.push_back(w.world.CreateObject("leaving").ref());
    w.Create("OnHeadCreate");
    w.Create("OnBodyCreate");
    w.Create("OnArmCreate");
    w.Create("OnLegCreate");
    w.Seconds(14);
    HeadActor& head = *w.line->HeadBodyArmList.at(0)->GetComponent<HeadActor>();
    EXPECT_TRUE(head.readytolegmerge);
    ASSERT_EQ(w.line->LegList.size(), 1u) << "2 waiting + 1 leaving = the limit of 3";
    EXPECT_FALSE(w.line->LegList.front()->GetComponent<LegActor>()->merged);
    w.robots->robotQueueGymList.pop_back();
    w.Seconds(1);
    EXPECT_TRUE(w.line->LegList.empty());
    // The two entries are the object put in by hand at the start and the head that has just taken
    // its leg.
    EXPECT_EQ(w.line->HeadBodyArmLegList.size() + w.line->HeadFinishList.size(), 2u);
}

// Heads that were on their way to the armor station when earlier levels ended are gone with
// those levels; they no longer count against the gym's room, so the leg still merges.
TEST_F(AssemblyTest, HeadsGoneWithEarlierLevelsDoNotHoldTheLegMergeBack) {
    // Eight references are left dead in HeadFinishList before any part is made. The total of one
    // at the end shows that they were erased from the list, not merely left out of the count.
    for (int i = 0; i < 8; ++i) {
        host::GameObject& gone = w.world.CreateObject("leaving");
        w.line->HeadFinishList.push_back(gone.ref());
        w.world.Destroy(gone);
    }
    w.Create("OnHeadCreate");
    w.Create("OnBodyCreate");
    w.Create("OnArmCreate");
    w.Create("OnLegCreate");
    w.Seconds(15);
    EXPECT_TRUE(w.line->LegList.empty()) << "the leg merged";
    EXPECT_EQ(w.line->HeadBodyArmLegList.size() + w.line->HeadFinishList.size(), 1u);
    for (const auto& entry : w.line->HeadFinishList) EXPECT_TRUE(entry.alive());
}

// A part or head list may hold references to destroyed objects (a level item removed, a head
// destroyed by the station); the line drops them when it reads the first entry, never faults.
TEST_F(AssemblyTest, DeadFirstEntriesAreSkippedNotRead) {
    // The survivors stand second in both lists when the first entries die, so a merge can come
    // about only if both lists are cleaned and the survivors move up.
    w.Create("OnHeadCreate");
    w.Create("OnHeadCreate");
    w.Create("OnBodyCreate");
    w.Create("OnBodyCreate");
    w.world.Destroy(Head(0));
    w.world.Destroy(*w.line->BodyList[0]);
    w.Seconds(6);
    for (auto* list : {&w.line->HeadList, &w.line->BodyList})
        for (const auto& entry : *list) EXPECT_TRUE(entry.alive());
    ASSERT_EQ(w.line->HeadBodyList.size(), 1u) << "the second head took the second body";
    // An actor that faulted need not be in any list, so the whole world is searched for heads and
    // bodies.
    for (HeadActor* h : w.world.FindObjectsOfType<HeadActor>()) EXPECT_FALSE(h->faulted());
    for (BodyActor* b : w.world.FindObjectsOfType<BodyActor>()) EXPECT_FALSE(b->faulted());
}

// The merge is two steps with two owners: the landing belongs to the flying part, the head's next
// stage flag half a second later to the head, and only follows a landing.
TEST(AssemblyMerge, APartGoneInFlightLeavesTheHeadsStageAndAHeadGoneInFlightStillTakesTheLanding) {
    // Both cases need an untouched line, so each builds its own. The suite has its own name
    // because GoogleTest does not allow TEST and TEST_F in one suite.
    for (bool partGoes : {true, false}) {
        SCOPED_TRACE(partGoes ? "the part goes" : "the head goes");
        LineWorld line;
        line.Begin();
        line.Create("OnHeadCreate");
        line.Create("OnBodyCreate");
        host::GameObject& head = *line.line->HeadList.at(0);
        const HeadActor& actor = *head.GetComponent<HeadActor>();
        const host::Ref<host::GameObject> body = line.line->BodyList.front();
        int frames = 0;
        // The merged flag is set at take-off, while the object lives on until it lands. Five
        // frames later, about 0.08 s, the part is therefore still in the air and either side can
        // be removed.
        while (!body->GetComponent<BodyActor>()->merged && frames < 600) {
            line.Frames(1);
            ++frames;
        }
        ASSERT_TRUE(body->GetComponent<BodyActor>()->merged) << "the body took off";
        line.Frames(5);
        ASSERT_TRUE(body.alive()) << "still in flight";
        if (partGoes) {
            line.world.Destroy(*body.Get());
            // 1.5 s outlast both the rest of the flight and the half second to the next stage, so
            // a flag that is still unchanged afterwards will not be set by this merge.
            line.Seconds(1.5f);
            EXPECT_TRUE(actor.iamhead) << "no landing, so the head is still bare";
            EXPECT_FALSE(actor.iambody);
            EXPECT_FALSE(line.Inner(head, {0, 0})->activeSelf());
        } else {
            line.world.Destroy(head);
            line.Seconds(1.5f);
            EXPECT_FALSE(body.alive()) << "the body landed where the head was";
        }
    }
}

// A head that reaches the arm or the leg montage point while the list after that stage is full
// holds back: not ready for the part, and no stage taken, until there is room.
TEST(AssemblyApproach, AHeadHeldBackAtAMontagePointIsReadyForThePartOnlyOnceTheNextListHasRoom) {
    // The two stages differ only in the list, the place and the flags, so member pointers let one
    // test body serve both. approached tells that the head took the stage, ready that it may
    // receive the part.
    struct Case {
        const char* part;
        ProductionLineManager::ObjectList ProductionLineManager::*nextList;
        host::Vec3 montage;
        bool HeadActor::*approached;
        bool HeadActor::*ready;
    };
    const Case cases[] = {
        {"arm", &ProductionLineManager::HeadBodyArmList, kArmMontage, &HeadActor::tween2,
         &HeadActor::readytoarmmerge},
        {"leg", &ProductionLineManager::HeadBodyArmLegList, kLegMontage, &HeadActor::tween3,
         &HeadActor::readytolegmerge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        LineWorld line;
        line.Begin();
        // The fillers carry no HeadActor, so nothing moves them on and the list stays full until
        // the test removes one.
        for (size_t i = 0; i < ProductionLineManager::kFullLine; ++i)
            (line.line->*c.nextList).push_back(line.world.CreateObject("filler").ref());
        line.Create("OnHeadCreate");
        line.Create("OnBodyCreate");
        line.Create("OnArmCreate");
        line.Create("OnLegCreate");
        HeadActor& head = *line.line->HeadList.at(0)->GetComponent<HeadActor>();
        int frames = 0;
        // Up to 20 s are allowed, since in the leg case the head must first take its body and arms
        // to get this far.
        while (!Near(head.transform().position(), c.montage, 0.05f) && frames < 1200) {
            line.Frames(1);
            ++frames;
        }
        ASSERT_LT(frames, 1200) << "the head reached the montage point";
        line.Seconds(3);
        EXPECT_FALSE(head.*c.approached);
        EXPECT_FALSE(head.*c.ready) << "held back";
        (line.line->*c.nextList).pop_back();
        line.Seconds(2);
        EXPECT_TRUE(head.*c.approached);
        EXPECT_TRUE(head.*c.ready) << "room now";
    }
}

// Times count from the trigger: at 1.05 s the door is down, from y 8 to -2, at 3.45 s it is still
// down, and at 4.65 s it is back. The checks sit just beside the expected changes to leave room
// for frame rounding.
TEST_F(AssemblyTest, ADoorDropsTenUnitsWaitsTwoAndAHalfSecondsAndRisesBack) {
    host::GameObject& door = w.world.CreateObject("Door");
    door.transform().SetPosition({0, 8, 12});
    auto* opener = door.AddComponent<OpenDoorActor>();
    // The door must stand at its place before this frame, because the opener has taken its
    // starting position into doorPos by the end of it.
    w.Frames(1);
    EXPECT_EQ(opener->doorPos, host::Vec3(0, 8, 12));
    opener->Triggered();
    w.Seconds(1.05f);
    EXPECT_TRUE(Near(door.transform().position(), {0, -2, 12}));
    w.Seconds(2.4f);
    EXPECT_TRUE(Near(door.transform().position(), {0, -2, 12}))
        << "still open 2.4 s after reaching the bottom";
    w.Seconds(1.2f);
    EXPECT_TRUE(Near(door.transform().position(), {0, 8, 12}));
}

}  // namespace
}  // namespace linetest
