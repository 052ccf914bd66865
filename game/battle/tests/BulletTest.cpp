// What a bullet may hit: each type against each tag, the damage that reaches the target and
// whether the bullet is used up.
#include <gtest/gtest.h>

#include <optional>

#include "game/battle/BulletShot.h"
#include "game/battle/tests/BattleWorld.h"
#include "game/robots/RobotActor.h"

namespace battletest {
namespace {

// Checks bullets in two ways: the hit tests hand a bullet its contact directly, and the firing
// test sends one off through BulletShot and follows it until its life ends. In a hit test a copy
// of a bullet template meets a target with 500 health, and a frame later both the health and the
// bullet's survival are read. Each case builds its own BattleWorld, so no bullet or flash carries
// over to the next.
struct Hit {
    BulletType type;
    const char* tag;
    bool hurts;
};

class BulletHitTest : public ::testing::TestWithParam<Hit> {};

// The target of a tag: a collider carrying that tag and the receiver of its kind, 500 health.
host::GameObject& Target(BattleWorld& w, const std::string& tag) {
    host::GameObject& o = w.world.CreateObject("Target_" + tag, w.level);
    o.SetTag(tag);
    o.AddComponent<host::BoxCollider>();
    if (tag == "InfantrySoldier" || tag == "HeavySoldier") {
        auto* s = o.AddComponent<HumanActor>();
        s->humanHP = 500;
    } else if (tag == "Tank") {
        o.AddComponent<EnemyVehicle>()->hp = 500;
    } else if (tag == "Player") {
        o.AddComponent<PlayerStackingActor>()->playerHP = 500;
    } else if (tag == "Robot") {
        o.AddComponent<RobotActor>()->robotHP = 500;
    }
    return o;
}

// Ground has no receiver, so it falls through to 500, the number an unhurt target shows, and the
// table test needs no special case for its health.
float Health(host::GameObject& o) {
    if (auto* s = o.GetComponent<HumanActor>()) return s->humanHP;
    if (auto* v = o.GetComponent<EnemyVehicle>()) return v->hp;
    if (auto* p = o.GetComponent<PlayerStackingActor>()) return p->playerHP;
    if (auto* r = o.GetComponent<RobotActor>()) return r->robotHP;
    return 500;
}

TEST_P(BulletHitTest, HurtsOnlyWhatItsTypeMayHurtByItsDamage) {
    const Hit& h = GetParam();
    BattleWorld w;
    host::GameObject& target = Target(w, h.tag);
    host::GameObject& shot =
        w.world.Instantiate(w.BulletTemplate(h.type), {0, 0, 0}, host::Quat::identity(), w.level);
    Bullet* bullet = shot.GetComponent<Bullet>();
    bullet->damage = 30;
    w.Frames(1);
    // Taken before the hit, because the bullet may be destroyed by it; the reference can still be
    // asked afterwards whether its object is alive.
    const host::Ref<host::GameObject> shotRef = shot.ref();
    bullet->OnZoneEnter(*target.GetComponent<host::Collider>());
    w.Frames(1);
    const bool ground = std::string(h.tag) == "Ground";
    // A tank shell is used up by the ground though nothing is hurt: hurts is false, ground is true
    // and the type is Tank, so the bullet must be gone while the health stays 500. An infantry
    // bullet on the same ground must still be there.
    EXPECT_EQ(!shotRef.alive(), h.hurts || (ground && h.type == BulletType::Tank)) << "used up on a hit only";
    EXPECT_FLOAT_EQ(Health(target), h.hurts ? 470.0f : 500.0f);
}

// In these rows Player and CompanionRobot bullets hurt soldiers and tanks, while Tank, Infantry
// and Heavy bullets hurt the player and robots; a bullet meeting its own side does no damage and
// is not used up.
INSTANTIATE_TEST_SUITE_P(
    Table, BulletHitTest,
    ::testing::Values(
        Hit{BulletType::Player, "InfantrySoldier", true}, Hit{BulletType::Player, "HeavySoldier", true},
        Hit{BulletType::Player, "Tank", true}, Hit{BulletType::CompanionRobot, "InfantrySoldier", true},
        Hit{BulletType::CompanionRobot, "Tank", true}, Hit{BulletType::Player, "Robot", false},
        Hit{BulletType::Player, "Player", false}, Hit{BulletType::CompanionRobot, "Robot", false},
        Hit{BulletType::Tank, "Player", true}, Hit{BulletType::Tank, "Robot", true},
        Hit{BulletType::Tank, "Tank", false}, Hit{BulletType::Tank, "InfantrySoldier", false},
        Hit{BulletType::Tank, "Ground", false}, Hit{BulletType::Infantry, "Player", true},
        Hit{BulletType::Heavy, "Robot", true}, Hit{BulletType::Infantry, "Ground", false},
        Hit{BulletType::Infantry, "InfantrySoldier", false}, Hit{BulletType::Heavy, "Tank", false}));

TEST(Bullet, AShieldedSoldierKeepsItsHealthButTheBulletIsUsedUp) {
    BattleWorld w;
    host::GameObject& target = Target(w, "InfantrySoldier");
    // The shield parts two outcomes that go together for a soldier in the table: the bullet is
    // gone, yet health stays at 500 and does not drop to 470.
    target.GetComponent<HumanActor>()->shieldMode = true;
    host::GameObject& shot =
        w.world.Instantiate(w.BulletTemplate(BulletType::Player), {0, 0, 0}, host::Quat::identity(), w.level);
    shot.GetComponent<Bullet>()->damage = 30;
    w.Frames(1);
    const host::Ref<host::GameObject> shotRef = shot.ref();
    shot.GetComponent<Bullet>()->OnZoneEnter(*target.GetComponent<host::Collider>());
    w.Frames(1);
    EXPECT_FALSE(shotRef.alive());
    EXPECT_FLOAT_EQ(target.GetComponent<HumanActor>()->humanHP, 500);
}

// Firing, as each shooter does: the bullet leaves the muzzle turned as it, with its damage, along
// the muzzle's forward or the direction given, under the parent given, and goes after its life;
// the flash shows at the muzzle, turned as it only where asked; the type changes only where set.
TEST(BulletShot, EachShooterGetsItsBulletItsPushAndItsFlash) {
    struct Case {
        const char* shooter;
        bool ownDirection, inLevel, flashTurned;
        std::optional<BulletType> type;
    };
    // An empty type keeps the template's Infantry; without a direction of its own the shot goes
    // along the muzzle's forward; outside the level the bullet has no parent.
    const Case cases[] = {
        {"player", true, true, false, BulletType::Player},
        {"robot", false, false, true, std::nullopt},
        {"soldier", false, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shooter);
        BattleWorld w;
        FeelingManager* feel = w.world.FindObjectsOfType<FeelingManager>().front();
        feel->muzzleFlashRed = {"templates/Flash.json",
                                w.world.CreateObjectInScene("Flash", w.storage).ref()};
        host::GameObject& muzzle = w.world.CreateObject("Muzzle", w.level);
        muzzle.transform().SetPosition({1, 2, 3});
        muzzle.transform().SetRotation(host::Quat::Euler(0, 90, 0));  // forward is +x
        // Differs from the muzzle's +x, so the player's row can tell the push, along +z, from the
        // bullet's turn, still +x.
        const host::Vec3 own{0, 0, 1};
        host::GameObject& shot = BulletShot{.shape = w.BulletTemplate(BulletType::Infantry),
                                            .muzzle = muzzle.transform(),
                                            .direction = c.ownDirection ? std::optional(own) : std::nullopt,
                                            .impulse = 30,
                                            .damage = 7,
                                            .life = 1.5f,
                                            .parent = c.inLevel ? w.level : nullptr,
                                            .flash = &FeelingManager::muzzleFlashRed,
                                            .flashLife = 0.5f,
                                            .flashTurned = c.flashTurned,
                                            .type = c.type}
                                     .Fire();
        const host::Ref<host::GameObject> bullet = shot.ref();
        // Read before any frame runs: at a speed of 30 the bullet would be 0.5 away after a single
        // one.
        EXPECT_TRUE(host::Distance(shot.transform().position(), {1, 2, 3}) < 1e-4f);
        EXPECT_TRUE(host::Distance(shot.transform().forward(), {1, 0, 0}) < 1e-4f) << "turned as the muzzle";
        EXPECT_EQ(shot.transform().parent() ? &shot.transform().parent()->gameObject() : nullptr,
                  c.inLevel ? w.level : nullptr);
        EXPECT_FLOAT_EQ(shot.GetComponent<Bullet>()->damage, 7);
        EXPECT_EQ(shot.GetComponent<Bullet>()->bulletType, c.type.value_or(BulletType::Infantry));
        host::GameObject* flash = nullptr;
        // Only roots are searched, so the flash must have no parent even when the bullet is under
        // the level. The template of the same name sits in the storage scene.
        for (host::GameObject* o : w.world.activeScene().roots)
            if (o->name() == "Flash") flash = o;
        ASSERT_NE(flash, nullptr);
        const host::Ref<host::GameObject> flashRef = flash->ref();
        EXPECT_TRUE(host::Distance(flash->transform().position(), {1, 2, 3}) < 1e-4f);
        EXPECT_TRUE(host::Distance(flash->transform().forward(),
                                   c.flashTurned ? host::Vec3{1, 0, 0} : host::Vec3{0, 0, 1}) < 1e-4f);
        w.Frames(2);
        const host::Vec3 v = shot.GetComponent<host::Rigidbody>()->velocity();
        // A push of 30 gives a speed of 30 only at a mass of 1, so the expected value rests on
        // that mass.
        EXPECT_TRUE(host::Distance(v, (c.ownDirection ? own : host::Vec3{1, 0, 0}) * 30) < 0.1f)
            << v.x << " " << v.y << " " << v.z;
        // These 36 frames make 38 in all, about 0.63 s: past the flash's 0.5 and short of the
        // bullet's 1.5. The 60 frames after that bring it to about 1.63 s.
        w.Seconds(0.6f);
        EXPECT_FALSE(flashRef.alive()) << "the flash goes after its life";
        EXPECT_TRUE(bullet.alive());
        w.Seconds(1);
        EXPECT_FALSE(bullet.alive()) << "the bullet goes after its life";
    }
}

}  // namespace
}  // namespace battletest
