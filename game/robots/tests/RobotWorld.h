// A small robot road built in code for the tests: the core manager and every manager the robots
// read, a level with its pool, numbered queue spots, gym positions of each kind, shooting
// positions with their targets, the three station buttons and a robot template (with a path
// agent, an animator and the props) in template storage. No path graph: the tests place robots
// where they must be and read what the code did.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CoreManager.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/HumanManager.h"
#include "game/common/ProductionLineManager.h"
#include "game/common/TimeManager.h"
#include "game/common/tests/GameTestWorld.h"
#include "game/player/CameraManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerManager.h"
#include "game/player/PoolHolder.h"
#include "game/robots/ButtonSpecial.h"
#include "game/robots/GymManager.h"
#include "game/robots/GymPosActor.h"
#include "game/robots/GymQueActor.h"
#include "game/robots/LimitManager.h"
#include "game/robots/QueueManager.h"
#include "game/robots/RobotActor.h"
#include "game/robots/RobotManager.h"
#include "game/robots/RobotSpawnActor.h"
#include "game/robots/TrainingManager.h"
#include "game/robots/TrainingPosActor.h"
#include "game/robots/TrainingQueActor.h"
#include "game/robots/WarManager.h"
#include "game/robots/WarQueActor.h"
#include "game/robots/targetactor.h"
#include "host/anim/Animator.h"
#include "host/anim/AnimatorController.h"
#include "host/core/World.h"
#include "host/gfx/MeshRenderer.h"
#include "host/gfx/ParticleSystem.h"
#include "host/nav/AIDestinationSetter.h"
#include "host/nav/AIPath.h"
#include "host/nav/PathGraph.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Rigidbody.h"
#include "host/scene/Asset.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"

namespace robottest {

using namespace Game::Managers;

// The fixed step of simulated time, 60 frames to the second. The waits in the tests are whole
// multiples of it.
inline constexpr float kFrame = 1.0f / 60.0f;

using gametest::Pusher;
using gametest::TestGame;

// Construct one per test, place robots with MakeRobot, run contacts with Touch and Leave, and let
// time pass with Frames or Seconds. Nothing moves between those calls, so a test can check what a
// contact did before the next frame runs.
class RobotWorld : public gametest::CoreManagers {
public:
    // Spots per queue and gym positions (their tags name the exercise).
    explicit RobotWorld(int spots = 8,
                        std::vector<std::string> gymKinds = {"Barbell", "Boxing", "Running", "Running2",
                                                             "Dumbell"},
                        int shootingPositions = 5) {
        // Lives until the constructor returns, so the whole build below falls inside one batch.
        host::World::InitBatch batch(world);
        game = Add<TestGame>("GameManager");
        BuildCore(world);
        robots = Add<RobotManager>("RobotManager");
        gym = Add<GymManager>("GymManager");
        training = Add<TrainingManager>("TrainingManager");
        war = Add<WarManager>("WarManager");
        line = Add<ProductionLineManager>("ProductionLineManager");
        Add<HumanManager>("HumanManager");
        enemies = Add<EnemyManager>("EnemyManager");
        // The buses let a test send a manager's events itself, as the spawn tests do with
        // OnRobotCreate.
        lineBus = Add<Pusher<ProductionLineManager>>("LineBus");
        queueBus = Add<Pusher<QueueManager>>("QueueBus");

        // Must be set before RobotTemplate runs, since the robot and its shot are created in the
        // scene with this id.
        storage = world.CreateScene("templates", true).id;
        // The reference points at the robot built here in code, and MakeRobot instantiates its
        // copies from it.
        robots->robot = host::TemplateRef{"templates/Robot.json", RobotTemplate().ref()};

        level = &world.CreateObject("Level");
        special = level->AddComponent<LevelSpecial>();
        host::GameObject& pool = world.CreateObject("Pool", level);
        special->poolHolder = pool.AddComponent<PoolHolder>();
        // The two ends of the spawn walk, 5 units apart along x. The spawn test's yaw of 90 and
        // end point follow from them, so move them together with that test.
        special->poolHolder->poolRobotSpawnPos = &Point("SpawnPos", {0, 0, 5}, &pool);
        special->poolHolder->poolRobotGoPos = &Point("GoPos", {5, 0, 5}, &pool);
        level->AddComponent<RobotSpawnActor>();

        host::GameObject& gymQueue = world.CreateObject("GymQueue", level);
        host::GameObject& polygonQueue = world.CreateObject("PolygonQueue", level);
        host::GameObject& warQueue = world.CreateObject("WarQueue", level);
        // Names count from 1 while the vectors count from 0, so gymSpots[0] is the spot named "1".
        // Gym spots lie 2.5 apart from z 2.5 and polygon spots from z 32.5, both at x 19. Up to 12
        // spots they stay apart; a 13th gym spot would land on the first polygon spot, as 2.5 * 13
        // = 32.5.
        for (int i = 1; i <= spots; ++i) {
            gymSpots.push_back(Spot<GymQueActor>(gymQueue, i, "GymPos", {19, 0, 2.5f * i}));
            polygonSpots.push_back(
                Spot<TrainingQueActor>(polygonQueue, i, "TrainingPos", {19, 0, 30 + 2.5f * i}));
            warSpots.push_back(Spot<WarQueActor>(warQueue, i, "WarPos", {54 + 3.4f * i, 0, 25}));
        }
        host::GameObject& gymArea = world.CreateObject("Gym", level);
        // The order of gymKinds is kept, so gymPositions[i] is the position for gymKinds[i]; the
        // tests pick their exercises by that index.
        for (size_t i = 0; i < gymKinds.size(); ++i)
            gymPositions.push_back(&GymPosition(gymArea, gymKinds[i], i));
        host::GameObject& range = world.CreateObject("Polygon", level);
        for (int i = 1; i <= shootingPositions; ++i) shootingSpots.push_back(&ShootingPosition(range, i));
        plus->currentLevel = special;
    }

    // A walkable floor around the origin with its path graph, for tests whose robots must reach
    // destinations.
    void Floor() {
        host::GameObject& floor = world.CreateObject("Floor", level);
        // The box is 1 unit high, so a centre at -0.5 puts its top at y 0, the height at which the
        // spots and robots are placed.
        floor.transform().SetPosition({0, -0.5f, 0});
        // Covers -30 to 30 in x and z. The first gym station at x 27.5 is still on it, while the
        // next at 32 and the war spots from 57.4 lie beyond the edge.
        floor.AddComponent<host::BoxCollider>()->size = {60, 1, 60};
        auto* graph = floor.AddComponent<host::PathGraph>();
        graph->cellSize = 0.5f;
        special->pathfinding = graph;
    }

    // Makes a new object for the component and returns the component, not the object. Without a
    // parent the object sits at the top of the world.
    template <class T>
    T* Add(const std::string& name, host::GameObject* parent = nullptr) {
        return world.CreateObject(name, parent).AddComponent<T>();
    }
    // The position is in world space even when there is a parent, which is why callers add their
    // offsets to the parent's own position().
    host::GameObject& Point(const std::string& name, host::Vec3 at, host::GameObject* parent) {
        host::GameObject& o = world.CreateObject(name, parent);
        o.transform().SetPosition(at);
        return o;
    }
    // The size is the full extent, so the default reaches 1 unit to each side of the centre. Touch
    // and Leave use the object's collider without checking for it, so an object needs one before
    // it is passed to them.
    static host::BoxCollider* Volume(host::GameObject& o, host::Vec3 size = {2, 2, 2}) {
        auto* box = o.AddComponent<host::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        return box;
    }
    // The number becomes the object's name, which Names returns and the claim test compares. The
    // tag picks the contact rule, and fisrtAdd is set before any frame has run.
    template <class SpotActor>
    host::GameObject* Spot(host::GameObject& parent, int number, const char* tag, host::Vec3 at) {
        host::GameObject& o = Point(std::to_string(number), at, &parent);
        o.SetTag(tag);
        Volume(o);
        o.AddComponent<SpotActor>()->fisrtAdd = true;
        return &o;
    }
    // A gym position is its volume; barbells have a lift point as child 0, boxing positions a
    // bag as their station's child 0, runs a treadmill as their parent.
    host::GameObject& GymPosition(host::GameObject& area, const std::string& kind, size_t index) {
        // The index spaces the stations 4.5 apart, from x 27.5 to 45.5 for the five default kinds,
        // and keeps the names distinct when a kind occurs twice.
        host::GameObject& station =
            Point(kind + "Station_" + std::to_string(index), {27.5f + 4.5f * index, 0, 6}, &area);
        // Has to come before the position is created: both are children of the station, and the
        // bag is looked up as child 0.
        if (kind == "Boxing") Point("Bag", station.transform().position() + host::Vec3{0, 3, 1}, &station);
        host::GameObject& pos =
            Point(kind + "Pos_" + std::to_string(index), station.transform().position(), &station);
        pos.SetTag(kind);
        Volume(pos);
        if (kind == "Barbell") Point("LiftPoint", pos.transform().position() + host::Vec3{0.5f, 0, 0}, &pos);
        pos.AddComponent<GymPosActor>();
        return pos;
    }
    // Numbered from 1, so the first position is at x 26. They stand 1.8 apart but their volumes
    // are 2 wide, so neighbours overlap by 0.2 and a robot can be in two at once; its destination
    // tells which one counts.
    host::GameObject& ShootingPosition(host::GameObject& range, int number) {
        host::GameObject& pos =
            Point("ShootSpot_" + std::to_string(number), {24.2f + 1.8f * number, 0, 42}, &range);
        pos.SetTag("ShootingPos");
        Volume(pos);
        host::GameObject& holder =
            Point("TargetHolder", pos.transform().position() + host::Vec3{0, 0, 6}, &pos);
        auto* rb = holder.AddComponent<host::Rigidbody>();
        // A kinematic body without gravity stays where it was put when the physics steps.
        rb->isKinematic = true;
        rb->useGravity = false;
        host::GameObject& target =
            Point("Target", holder.transform().position() + host::Vec3{0, 1.6f, 0}, &holder);
        auto* board = target.AddComponent<targetactor>();
        // Pointers to the five fields let the loop fill them by index. They are in numeric order
        // here, unlike the order in which the shots hit.
        host::Ref<host::GameObject>* marks[] = {&board->bullet1, &board->bullet2, &board->bullet3,
                                                &board->bullet4, &board->bullet5};
        for (int k = 0; k < 5; ++k) {
            // The marks run along x at 0, 0.3, 0.6, 0.9 and 1.2 from the target's centre, 0.1 in
            // front of it on the shooter's side, since the target stands 6 units further along z
            // than the position.
            host::GameObject& mark =
                Point("Mark" + std::to_string(k + 1),
                      target.transform().position() + host::Vec3{0.3f * k, 0, -0.1f}, &target);
            // Keeps the effect from starting by itself when the mark becomes active.
            mark.AddComponent<host::ParticleSystem>()->playOnAwake = false;
            *marks[k] = &mark;
        }
        pos.AddComponent<TrainingPosActor>();
        return pos;
    }
    // Needs the storage scene to exist. What is wired here is the starting state of each robot the
    // tests make.
    host::GameObject& RobotTemplate() {
        host::GameObject& r = world.CreateObjectInScene("Robot", storage);
        r.SetTag("Robot");
        auto* rb = r.AddComponent<host::Rigidbody>();
        // Physics does not push or drop the robot; its position changes only when code moves it.
        rb->isKinematic = true;
        rb->useGravity = false;
        r.AddComponent<host::CapsuleCollider>();
        auto* anim = r.AddComponent<host::Animator>();
        auto builder = host::AnimatorController::Builder();
        // The animator bools that the tests read by name. The FalseSetter test walks this same
        // list, so a parameter added here is covered there too.
        for (const char* p : {"robotwalk", "robotrun", "robotpushup", "robotboxing", "robotdumbell",
                              "gunwalk", "gunidle", "gunshootidle"})
            builder.Bool(p);
        // A single state with no transitions is enough, as the tests look at the bools and not at
        // the playing animation.
        anim->SetController(builder.State("Idle").Build());
        auto* ai = r.AddComponent<host::AIPath>();
        auto* setter = r.AddComponent<host::AIDestinationSetter>();
        auto* actor = r.AddComponent<RobotActor>();
        actor->ai = ai;
        actor->setter = setter;
        // The order fixes the child indexes: Gun is 1, Props 2 and SpinZone 3. The lines below and
        // the gate test fetch parts by index, so a new part belongs at the end.
        const char* parts[] = {"Model", "Gun", "Props", "SpinZone"};
        for (const char* name : parts) world.CreateObject(name, &r);
        host::GameObject& props = r.transform().GetChild(2)->gameObject();
        actor->gun = &r.transform().GetChild(1)->gameObject();
        actor->bulletSpawnPoint = &world.CreateObject("Muzzle", actor->gun.Get());
        actor->barbell = &world.CreateObject("Barbell", &props);
        actor->dumbellL = &world.CreateObject("DumbellL", &props);
        actor->dumbellR = &world.CreateObject("DumbellR", &props);
        actor->eyes = &world.CreateObject("Eyes", &props);
        actor->lv2 = &world.CreateObject("Lv2", &props);
        actor->lv3 = &world.CreateObject("Lv3", &props);
        // The gun and lv2 are not in this list and stay active: the robot hides the gun itself in
        // its first frame, and the gate swaps lv2 for lv3.
        for (auto* o : {&actor->barbell, &actor->dumbellL, &actor->dumbellR, &actor->eyes, &actor->lv3})
            (*o)->SetActive(false);
        // A bare object is enough for the shot, as the range tests judge a hit by its mark and not
        // by the bullet.
        host::GameObject& shot = world.CreateObjectInScene("Shot", storage);
        actor->bulletShooting = host::TemplateRef{"templates/Shot.json", shot.ref()};
        return r;
    }

    // A robot made directly at `at` (not through the spawn walk), counted nowhere yet.
    RobotActor& MakeRobot(host::Vec3 at) {
        host::GameObject& r = world.Instantiate(*robots->robot.Get(), at, host::Quat::identity(), level);
        return *r.GetComponent<RobotActor>();
    }
    // Runs the contact rules of the robot with that volume, as the physics step would.
    static void Touch(RobotActor& robot, host::GameObject& volume) {
        // Calls the rule at once, without a frame and without checking distance, so a test can
        // touch a volume anywhere in the level. Repeated calls are passed on each time.
        robot.OnZoneEnter(*volume.GetComponent<host::Collider>());
    }
    // The counterpart of Touch. It does not ask whether the robot had entered, so the order of
    // entries and exits is up to the test.
    static void Leave(RobotActor& robot, host::GameObject& volume) {
        robot.OnZoneExit(*volume.GetComponent<host::Collider>());
    }

    // Zero or a negative count runs nothing.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Rounds to the nearest frame: 0.95 s gives 57 frames and 0.25 s gives 15. The added half
    // matters because a quotient such as 5.9999 would otherwise be cut to 5 frames. Waits shorter
    // than half a frame run none.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // A destroyed object is listed as "<gone>" and not read, so the result keeps the length and
    // order of the list.
    static std::vector<std::string> Names(const std::vector<host::Ref<host::GameObject>>& list) {
        std::vector<std::string> out;
        for (const auto& r : list) out.push_back(r.alive() ? r->name() : "<gone>");
        return out;
    }

    // Holds the objects that the pointers below refer to; they own nothing and go stale when an
    // object is destroyed or this world ends.
    host::World world;
    int storage = 0;
    TestGame* game = nullptr;
    RobotManager* robots = nullptr;
    GymManager* gym = nullptr;
    TrainingManager* training = nullptr;
    WarManager* war = nullptr;
    ProductionLineManager* line = nullptr;
    EnemyManager* enemies = nullptr;
    Pusher<ProductionLineManager>* lineBus = nullptr;
    Pusher<QueueManager>* queueBus = nullptr;
    host::GameObject* level = nullptr;
    LevelSpecial* special = nullptr;
    // Filled once by the constructor and in build order, so index 0 is the first spot or position
    // of its kind.
    std::vector<host::GameObject*> gymSpots, polygonSpots, warSpots, gymPositions, shootingSpots;
};

}  // namespace robottest
