// A death reads apart from a hit: the body topples under a pivot of its own and a burst goes off,
// while the fighter's own object, and what the rules read from it, stays where it was.
#include <gtest/gtest.h>

#include "game/battle/tests/BattleWorld.h"
#include "game/player/DeathShow.h"

namespace battletest {
namespace {

class DeathShowTest : public ::testing::Test {
protected:
    // Play fills one position with a soldier and a tank; each gets a DeathShow over its body.
    void SetUp() override {
        HumanTargetPositionActor& a = w.Position({50, 0, 0}, true, true);
        w.Spawner({100, 0, 0}, {&a});
        w.Frames(1);
        w.Play();
        w.Frames(2);
        for (HumanActor* h : w.All<HumanActor>())
            if (h->gameObject().sceneId() != w.storage) soldier = h;
        for (EnemyVehicle* v : w.All<EnemyVehicle>())
            if (v->gameObject().sceneId() != w.storage) tank = v;
        ASSERT_TRUE(soldier && tank);
        soldier->canShoot = false;
        tank->canThink = false;
        host::GameObject& puff = w.world.CreateObjectInScene("Puff", w.storage);
        host::GameObject& ball = w.world.CreateObjectInScene("Ball", w.storage);
        for (host::GameObject* fighter : {&soldier->gameObject(), &tank->gameObject()}) {
            auto* show = fighter->AddComponent<DeathShow>();
            show->parts.emplace_back(fighter->transform().Find("Body")->gameObject().ref());
            show->burst = {"templates/Puff.json", puff.ref()};
            show->burstLife = 0.5f;
            show->fallAngle = -80;
            show->fallTime = 0.3f;
            show->sink = 0.2f;
        }
        tank->GetComponent<DeathShow>()->flash = {"templates/Ball.json", ball.ref()};
        tank->GetComponent<DeathShow>()->flashScale = 6;
        tank->GetComponent<DeathShow>()->flashTime = 0.1f;
    }

    // The copies of a template named `name` made for the level.
    std::vector<host::GameObject*> Made(const std::string& name) {
        std::vector<host::GameObject*> found;
        for (int i = 0; i < w.level->transform().childCount(); ++i) {
            host::GameObject& o = w.level->transform().GetChild(i)->gameObject();
            if (o.name() == name) found.push_back(&o);
        }
        return found;
    }
    int Copies(const std::string& name) { return static_cast<int>(Made(name).size()); }

    BattleWorld w{2};
    HumanActor* soldier = nullptr;
    EnemyVehicle* tank = nullptr;
};

TEST_F(DeathShowTest, AHitShowsNoDeath) {
    soldier->TakeDamage(10);
    tank->TakeDamage(10);
    w.Seconds(0.4f);
    for (host::GameObject* fighter : {&soldier->gameObject(), &tank->gameObject()}) {
        const DeathShow* show = fighter->GetComponent<DeathShow>();
        EXPECT_FALSE(show->played());
        EXPECT_FALSE(show->pivot.alive());
        EXPECT_EQ(fighter->transform().Find("Body")->gameObject().parent(), fighter);
    }
    EXPECT_EQ(Copies("Puff"), 0);
}

TEST_F(DeathShowTest, ASoldierTopplesInAPuffWhileItsOwnObjectStays) {
    host::GameObject& s = soldier->gameObject();
    const host::Vec3 at = s.transform().position();
    const host::Quat facing = s.transform().rotation();
    const host::Vec3 muzzle = soldier->bulletpoint->transform().position();
    host::GameObject& body = s.transform().Find("Body")->gameObject();
    const host::Vec3 bodyUp = body.transform().up();
    soldier->TakeDamage(1000);
    const DeathShow* show = s.GetComponent<DeathShow>();
    EXPECT_TRUE(show->played());
    ASSERT_TRUE(show->pivot.alive());
    EXPECT_EQ(body.parent(), show->pivot.Get());
    EXPECT_EQ(Copies("Puff"), 1);
    w.Seconds(0.35f);  // past the fall, before the drop at 0.5 s
    EXPECT_NEAR(host::Dot(body.transform().up(), bodyUp), std::cos(80 * host::kDeg2Rad), 0.05f)
        << "the body lies tipped over";
    EXPECT_NEAR(show->pivot->transform().localPosition().y, -0.2f, 1e-3f);
    EXPECT_LT((s.transform().position() - at).magnitude(), 1e-4f);
    EXPECT_GT(host::Dot(s.transform().rotation().normalized() * host::Vec3::forward(),
                        facing * host::Vec3::forward()),
              0.9999f);
    EXPECT_LT((soldier->bulletpoint->transform().position() - muzzle).magnitude(), 1e-4f)
        << "what the rules read stays put";
    w.Seconds(0.3f);
    EXPECT_EQ(Copies("Puff"), 0) << "the burst lives its own time";
}

TEST_F(DeathShowTest, ATankBurstsWithAFlashThatSwellsAndGoes) {
    tank->TakeDamage(1000);
    ASSERT_EQ(Copies("Ball"), 1);
    host::GameObject* ball = Made("Ball")[0];
    w.Seconds(0.1f);
    EXPECT_NEAR(ball->transform().localScale().x, 6, 0.3f);
    w.Seconds(0.2f);
    EXPECT_EQ(Copies("Ball"), 0);
    EXPECT_EQ(Copies("Puff"), 1);
    // A second death call (a second shell in the same step) shows nothing more.
    DeathShow::Play(tank->gameObject());
    EXPECT_EQ(Copies("Puff"), 1);
}

}  // namespace
}  // namespace battletest
