// The player's combat half: the tiered damage rule, the K key, the inner ground's health restore
// and the death that fails the level one second later.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/battle/tests/BattleWorld.h"
#include "host/input/Input.h"

namespace battletest {
namespace {

// Hits of 7 walk the health down through the tiers. Exactly 4000 loses 1000, then 3000, 2500 and
// 2000 lose 500 each, 1500 and 1250 lose 250 each, and from 1000 down the hit's own 7 counts,
// giving 993 and 986.
TEST(PlayerDamage, TiersFromFullHealthThenEachHitsOwnDamage) {
    float hp = 4000;
    const float expected[] = {3000, 2500, 2000, 1500, 1250, 1000, 993, 986};
    for (float e : expected) {
        hp -= PlayerStackingActor::DamageTaken(hp, 7);
        EXPECT_FLOAT_EQ(hp, e);
    }
    EXPECT_FLOAT_EQ(PlayerStackingActor::DamageTaken(1000, 40), 40) << "the 250 tier needs more than 1000";
    // 3500 lies between the steps at 4000 and 3000 and falls in no tier, so the hit keeps its own
    // 40. Exactly 3000 is already inside the 500 tier, and 1000.5 is just inside the 250 one.
    EXPECT_FLOAT_EQ(PlayerStackingActor::DamageTaken(3500, 40), 40);
    EXPECT_FLOAT_EQ(PlayerStackingActor::DamageTaken(3000, 40), 500);
    EXPECT_FLOAT_EQ(PlayerStackingActor::DamageTaken(1000.5f, 40), 250);
}

// A player on a floor (layer 8) tagged as asked, inside the level, free to move.
struct PlayerOnFloor {
    // The health passed in is set before the first frame, which makes it the starting health that
    // InitLevel brings back later. A value written to playerHP after construction changes only the
    // current health.
    PlayerOnFloor(BattleWorld& w, const char* floorTag, float hp) {
        host::GameObject& floor = w.world.CreateObject("Floor", w.level);
        floor.SetTag(floorTag);
        floor.SetLayer(8);
        // One unit thick and centred at -0.5, the floor has its top at y = 0, level with the
        // player's origin. Gravity is off, so the player does not fall away from it.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<host::BoxCollider>()->size = {40, 1, 40};
        host::GameObject& p = w.world.CreateObject("Player", w.level);
        p.SetTag("Player");
        auto* rb = p.AddComponent<host::Rigidbody>();
        rb->useGravity = false;
        p.AddComponent<host::CapsuleCollider>();
        auto* anim = p.AddComponent<host::Animator>();
        anim->SetController(host::AnimatorController::Builder()
                                .Bool("Run")
                                .Bool("Shoot")
                                .Bool("GunWalk")
                                .Bool("playergunidle")
                                .Trigger("die")
                                .State("Idle")
                                .Build());
        controller = p.AddComponent<Game::Actors::Player::PlayerControllerActor>();
        w.world.CreateObject("Model", &p);
        player = p.AddComponent<PlayerStackingActor>();
        player->playerHP = hp;
        // 256 is 1 << 8, the mask bit for the floor's layer 8. The two must change together, or
        // the floor no longer counts as ground.
        player->groundLayer = 256;
        w.players->player = p.ref();
        w.Frames(1);
        controller->canMove = true;
    }
    PlayerStackingActor* player = nullptr;
    Game::Actors::Player::PlayerControllerActor* controller = nullptr;
};

TEST(PlayerHealth, TheInnerGroundRestoresHealthAndTheBattlefieldDoesNot) {
    BattleWorld w;
    PlayerOnFloor inner(w, "InnerGround", 1250);
    w.Frames(1);
    EXPECT_FALSE(inner.player->readyToWarPlayer);
    EXPECT_FLOAT_EQ(inner.player->playerHP, 4000);

    BattleWorld w2;
    PlayerOnFloor field(w2, "Ground", 1250);
    w2.Frames(1);
    EXPECT_TRUE(field.player->readyToWarPlayer);
    EXPECT_FLOAT_EQ(field.player->playerHP, 1250);
}

// The key deals 50, but at 1500 and 1250 the tier turns that into 250. At 1000 the tier no longer
// applies and the plain 50 leaves 950. Two frames after each press let it be handled before the
// next is queued.
TEST(PlayerHealth, KeyKTakesDamageByTheTierRule) {
    BattleWorld w;
    PlayerOnFloor p(w, "Ground", 1500);
    w.input.QueueKeyPress("K");
    w.Frames(2);
    EXPECT_FLOAT_EQ(p.player->playerHP, 1250) << "250 lost in the 1000-2000 tier, not 50";
    w.input.QueueKeyPress("K");
    w.Frames(2);
    EXPECT_FLOAT_EQ(p.player->playerHP, 1000);
    w.input.QueueKeyPress("K");
    w.Frames(2);
    EXPECT_FLOAT_EQ(p.player->playerHP, 950);
}

// The inner ground is the harder case, since its restore to 4000 would undo the death if it still
// ran. From 30 the key's 50 counts in full and leaves -20.
TEST(PlayerDeath, KilledByTheKKeyTheBattleAndHealthStopUntilTheNextLevel) {
    for (const char* floor : {"Ground", "InnerGround"}) {
        SCOPED_TRACE(floor);
        BattleWorld w;
        PlayerOnFloor p(w, floor, 1250);
        p.player->playerHP = 30;  // set after the floor's first restore
        w.input.QueueKeyPress("K");
        w.Frames(2);
        EXPECT_EQ(p.player->gameObject().tag(), "DeadPlayer");
        EXPECT_LE(p.player->playerHP, 0) << "no restore to 4000 in the frame of the death";
        // Further presses on the dead player must not start a second death, which would show up
        // below as a second finish.
        for (int i = 0; i < 3; ++i) {
            w.input.QueueKeyPress("K");
            w.Frames(2);
        }
        EXPECT_LE(p.player->playerHP, 0);
        w.Seconds(1.5f);
        EXPECT_EQ(w.recorder->finishes.size(), 1u) << "one failed finish";
        EXPECT_LE(p.player->playerHP, 0);
        w.Add<Pusher<Vantoro::Managers::LevelManager>>("LevelBus")->Send("InitLevel");
        EXPECT_FLOAT_EQ(p.player->playerHP, 1250) << "the next level revives the player";
    }
}

TEST(PlayerHealth, TheBarShowsTheLatestHealthWhenAHitCutsTheRestoreShort) {
    BattleWorld w;
    PlayerOnFloor p(w, "Ground", 1250);
    host::GameObject& bar = w.world.CreateObject("HpBar", &p.player->gameObject());
    auto* slider = bar.AddComponent<host::Slider>();
    slider->maxValue = 4000;
    slider->value = 1250;
    p.player->hpBar = slider;
    // The restore slides the bar up over 5 s; a hit a moment later slides it to the new health.
    p.player->playerHP = 4000;
    // The hit comes 0.5 s into the 5 s slide, and the bar is read at 1.5 s and 6.5 s. The second
    // reading lies past the end of the first slide, so a leftover one would have pulled the bar to
    // 4000 by then.
    p.player->HpBarGainEffect();
    w.Seconds(0.5f);
    p.player->TakeDamage(10);  // 4000 -> 3000
    w.Seconds(1);
    EXPECT_FLOAT_EQ(p.player->playerHP, 3000);
    EXPECT_FLOAT_EQ(slider->value, 3000) << "the older, slower slide no longer owns the bar";
    w.Seconds(5);
    EXPECT_FLOAT_EQ(slider->value, 3000);
}

// Play, Continue and Retry run the battle again after a death froze it; other clicks do not.
TEST(PlayerDeath, PlayContinueAndRetryUnfreezeTheBattle) {
    const struct {
        const char* event;
        bool unfreezes;
    } cases[] = {{"BtnClick_Play", true},
                 {"BtnClick_Continue", true},
                 {"BtnClick_Retry", true},
                 {"BtnClick_BackToMenu", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        BattleWorld w;
        w.Frames(1);
        w.humans->levelFinish = true;
        w.humans->stopController = true;
        // No frame runs between the click and the checks, so the flags must change while the event
        // is being handled.
        w.playBus->Send(c.event);
        EXPECT_EQ(w.humans->levelFinish, !c.unfreezes);
        EXPECT_EQ(w.humans->stopController, !c.unfreezes);
    }
}

TEST(PlayerDeath, FailsTheLevelOneSecondLaterAndResetsTheGame) {
    BattleWorld w(6);
    PlayerOnFloor p(w, "Ground", 30);
    // Three kills and an entry in the war list give the reset and the removal something to undo.
    w.spawns->killedHuman = 3;
    w.war->WarList.push_back(p.player->gameObjectRef());
    // At 30 health no tier applies, so the 40 lands whole and leaves -10. The checks that follow
    // run without a frame in between: the freeze belongs to the hit itself, and only the finish
    // waits for its second.
    p.player->TakeDamage(40);
    EXPECT_EQ(p.player->gameObject().tag(), "DeadPlayer");
    EXPECT_TRUE(w.humans->levelFinish);
    EXPECT_TRUE(w.humans->stopController);
    EXPECT_TRUE(w.war->WarList.empty() || !w.war->WarList.front().alive() ||
                w.war->WarList.front() != p.player->gameObjectRef());
    EXPECT_FALSE(p.controller->enabled());
    w.Seconds(0.9f);
    EXPECT_TRUE(w.recorder->finishes.empty());
    w.Seconds(0.2f);
    ASSERT_EQ(w.recorder->finishes.size(), 1u);
    EXPECT_FALSE(w.recorder->finishes[0].first);
    EXPECT_FLOAT_EQ(w.recorder->finishes[0].second, 0.2f);
    EXPECT_FALSE(p.player->GetComponent<host::Animator>()->enabled());
    EXPECT_FLOAT_EQ(w.spawns->killedHuman, 0) << "the game state reset";
    EXPECT_EQ(w.spawns->spawningHumanCount, 6);

    // The next level built stands the player up again.
    w.Add<Pusher<Vantoro::Managers::LevelManager>>("LevelBus")->Send("InitLevel");
    EXPECT_EQ(p.player->gameObject().tag(), "Player");
    EXPECT_FLOAT_EQ(p.player->playerHP, 30) << "the starting health";
    EXPECT_TRUE(p.controller->enabled());
    EXPECT_TRUE(p.player->GetComponent<host::Animator>()->enabled());
    // Exactly one entry: the revival puts the player back in the list without doubling it.
    EXPECT_EQ(std::count(w.war->WarList.begin(), w.war->WarList.end(), p.player->gameObjectRef()), 1);
}

}  // namespace
}  // namespace battletest
