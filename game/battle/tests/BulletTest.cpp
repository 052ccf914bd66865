// What a bullet may hit: each type against each tag, the damage that reaches the target and
// whether the bullet is used up.
#include <gtest/gtest.h>

#include "game/battle/tests/BattleWorld.h"
#include "game/robots/RobotActor.h"

namespace battletest {
namespace {

// One row of the table: a bullet of this type meets an object with this tag, and hurts says
// whether the damage must arrive. Being used up is worked out from the row in the test itself.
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
    // Both soldier tags share one receiver class, so only the tag tells them apart. A tag with no
    // branch here, such as Ground, gets a collider and no receiver.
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

// Finds the health by whichever receiver the object carries. Ground has none and reports 500, the
// starting value of the others, so the same unhurt expectation holds for it.
float Health(host::GameObject& o) {
    if (auto* s = o.GetComponent<HumanActor>()) return s->humanHP;
    if (auto* v = o.GetComponent<EnemyVehicle>()) return v->hp;
    if (auto* p = o.GetComponent<PlayerStackingActor>()) return p->playerHP;
    if (auto* r = o.GetComponent<RobotActor>()) return r->robotHP;
    return 500;
}

// Calls the overlap handler directly, so the result depends on type and tag and not on flight or
// physics. The first frame lets bullet and target begin, and the second lets a destroyed bullet
// really go.
TEST_P(BulletHitTest, HurtsOnlyWhatItsTypeMayHurtByItsDamage) {
    const Hit& h = GetParam();
    BattleWorld w;
    host::GameObject& target = Target(w, h.tag);
    host::GameObject& shot =
        w.world.Instantiate(w.BulletTemplate(h.type), {0, 0, 0}, host::Quat::identity(), w.level);
    Bullet* bullet = shot.GetComponent<Bullet>();
    bullet->damage = 30;
    w.Frames(1);
    // Taken before the hit because the bullet may be destroyed by it; afterwards only the
    // reference can be asked, not the object.
    const host::Ref<host::GameObject> shotRef = shot.ref();
    bullet->OnZoneEnter(*target.GetComponent<host::Collider>());
    w.Frames(1);
    const bool ground = std::string(h.tag) == "Ground";
    // A tank shell on the ground is the one case where a bullet is used up without hurting. An
    // infantry bullet on the ground must survive.
    EXPECT_EQ(!shotRef.alive(), h.hurts || (ground && h.type == BulletType::Tank)) << "used up on a hit only";
    // 500 health less the bullet's 30 leaves 470. Soldiers, tanks, player and robots must all lose
    // exactly that, with no scaling by type.
    EXPECT_FLOAT_EQ(Health(target), h.hurts ? 470.0f : 500.0f);
}

// Player and companion bullets hurt soldiers and tanks, while tank, infantry and heavy bullets
// hurt the player's side. The false rows hold the reverse: nobody's bullet hurts its own side. A
// new type or tag needs rows for both outcomes.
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

// Shielding blocks the damage, not the hit: the bullet disappears as it would on an unshielded
// soldier, and the health stays at 500 instead of falling to 470.
TEST(Bullet, AShieldedSoldierKeepsItsHealthButTheBulletIsUsedUp) {
    BattleWorld w;
    host::GameObject& target = Target(w, "InfantrySoldier");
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

}  // namespace
}  // namespace battletest
