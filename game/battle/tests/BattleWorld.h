// A small battlefield built in code for the tests: the shared core managers and every manager the
// fighters read, a level with a recording level actor and an enemy total, soldier, vehicle and bullet
// templates in template storage, target positions and a spawner. No navigation mesh: agents stay
// where they are put and the tests read what the code decided.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/CoreManager.h"
#include "game/battle/Bullet.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/EnemyVehicle.h"
#include "game/battle/HumanActor.h"
#include "game/battle/HumanManager.h"
#include "game/battle/HumanPositionFindActor.h"
#include "game/battle/HumanSpawnManager.h"
#include "game/battle/HumanTargetPositionActor.h"
#include "game/common/FeelingManager.h"
#include "game/common/TimeManager.h"
#include "game/common/tests/GameTestWorld.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerControllerActor.h"
#include "game/player/PlayerManager.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/QueueManager.h"
#include "game/robots/RobotManager.h"
#include "game/robots/WarManager.h"
#include "host/anim/Animator.h"
#include "host/anim/AnimatorController.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/nav/NavMeshAgent.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "shell/GameLevel.h"
#include "shell/GameManager.h"
#include "shell/LevelActor.h"
#include "shell/LevelManager.h"

namespace battletest {

using namespace Game::Managers;

// Builds a complete battle in one constructor, so a test only adds what it is about and then lets
// time pass. Templates are made in a scene of their own and the spawn manager holds references to
// them, while positions, spawners and friends go under the level object. A test places these
// first, presses play through the bus and steps the world in fixed frames. What the battle did is
// then read from the kept manager pointers, from the recorder or by searching the world by type.
inline constexpr float kFrame = 1.0f / 60.0f;

// The level's actor: remembers how the level was finished.
class RecordingLevel : public Vantoro::Actors::LevelActor {
public:
    // One entry for each call, success flag and delay together, so a test can tell a level
    // finished twice from one finished once.
    std::vector<std::pair<bool, float>> finishes;
    void InitLevel() override {}
    void FinishLevel(bool isSuccess, float uiDelay) override { finishes.emplace_back(isSuccess, uiDelay); }
    MECH_FIELDS(RecordingLevel, Vantoro::Actors::LevelActor)
};

using gametest::Pusher;

class BattleWorld : public gametest::CoreManagers {
public:
    explicit BattleWorld(int enemyTotal = 4) : input(world) {
        // The batch is a local, so it stays open until the constructor body ends, when the
        // managers, templates and level below are in place.
        host::World::InitBatch batch(world);
        game = Add<gametest::TestGame>("GameManager");
        game->started = false;  // the battle runs without a started game
        BuildCore(world);
        robots = Add<RobotManager>("RobotManager");
        war = Add<WarManager>("WarManager");
        humans = Add<HumanManager>("HumanManager");
        spawns = Add<HumanSpawnManager>("HumanSpawnManager");
        enemies = Add<EnemyManager>("EnemyManager");
        // No pointer is kept to this one; the firing test finds it by type when it has to give it
        // a flash.
        Add<FeelingManager>("FeelingManager");
        playBus = Add<Pusher<Vantoro::Managers::GameManager>>("PlayBus");

        auto data = std::make_shared<Game::Helpers::GameLevel>();
        data->spawningHumanCount = enemyTotal;
        levels->levelData = Vantoro::Helpers::LevelRef{"levels/Battle.json", data};

        // Has to come before the templates: storage is 0 until this line, and each template
        // function creates its objects in the scene that storage names.
        storage = world.CreateScene("templates", true).id;
        spawns->infantrySoldier = {"templates/Infantry.json", SoldierTemplate().ref()};
        spawns->tank = {"templates/Tank.json", TankTemplate().ref()};

        level = &world.CreateObject("Level");
        special = level->AddComponent<LevelSpecial>();
        recorder = level->AddComponent<RecordingLevel>();
        levels->levelActor = recorder;
        plus->currentLevel = special;

        host::GameObject& bar = world.CreateObject("Progress", level);
        spawns->progressBar = bar.AddComponent<host::Slider>();
        host::GameObject& counter = world.CreateObject("Counter", level);
        spawns->humanCount = counter.AddComponent<host::Text>();
    }

    template <class T>
    T* Add(const std::string& name, host::GameObject* parent = nullptr) {
        return world.CreateObject(name, parent).AddComponent<T>();
    }

    host::GameObject& BulletTemplate(BulletType type) {
        host::GameObject& b = world.CreateObjectInScene("Bullet", storage);
        auto* rb = b.AddComponent<host::Rigidbody>();
        // Only the shot's push should move a bullet. With a pull of 9.8, two frames would add
        // about 0.33 of downward speed, more than the 0.1 the firing test allows.
        rb->useGravity = false;
        auto* s = b.AddComponent<host::SphereCollider>();
        s->isTrigger = true;
        s->radius = 0.2f;
        b.AddComponent<Bullet>()->bulletType = type;
        return b;
    }

    host::GameObject& SoldierTemplate() {
        host::GameObject& s = world.CreateObjectInScene("Infantry", storage);
        s.SetTag("InfantrySoldier");
        s.AddComponent<host::CapsuleCollider>();
        s.AddComponent<host::NavMeshAgent>();
        auto* anim = s.AddComponent<host::Animator>();
        // One state and no transitions: both flags can be set, yet the animator stays in Idle.
        anim->SetController(
            host::AnimatorController::Builder().Bool("Run2").Bool("Shoot").State("Idle").Build());
        // The death tests find this child by its name and topple it, here and on the tank, so the
        // name matters.
        world.CreateObject("Body", &s);
        auto* h = s.AddComponent<HumanActor>();
        h->ready = true;
        h->humanHP = 100;
        h->damage = 7;
        h->shootForce = 30;
        h->bulletHuman = {"templates/SoldierBullet.json", BulletTemplate(BulletType::Infantry).ref()};
        // The muzzle hangs from the soldier and not from Body, so it keeps its place when the body
        // is tipped over.
        h->bulletpoint = &world.CreateObject("Muzzle", &s);
        return s;
    }

    host::GameObject& TankTemplate() {
        host::GameObject& t = world.CreateObjectInScene("Tank", storage);
        t.SetTag("Tank");
        t.AddComponent<host::SphereCollider>();
        auto* rb = t.AddComponent<host::Rigidbody>();
        rb->useGravity = false;
        t.AddComponent<host::NavMeshAgent>();
        host::GameObject& body = world.CreateObject("Body", &t);
        host::GameObject& turret = world.CreateObject("Turret", &body);
        auto* v = t.AddComponent<EnemyVehicle>();
        v->canThink = true;
        v->hp = 300;
        v->damage = 40;
        v->shootTime = 10;
        v->bulletForce = 50;
        v->attackDistance = 900;
        v->barrel = &world.CreateObject("Barrel", &turret);
        // The chain is Body, Turret, Barrel, Muzzle, so turning an upper link carries the muzzle
        // along. The barrel must be set first, as its object is the parent here.
        v->shootPoint = &world.CreateObject("Muzzle", v->barrel.Get());
        v->bullet = {"templates/Shell.json", BulletTemplate(BulletType::Tank).ref()};
        return t;
    }

    // A target position (tagged "TargetPos") at `at`, free, getting the kinds asked for.
    HumanTargetPositionActor& Position(host::Vec3 at, bool infantry, bool tank = false) {
        host::GameObject& o = world.CreateObject("Target", level);
        o.transform().SetPosition(at);
        o.SetTag("TargetPos");
        auto* box = o.AddComponent<host::BoxCollider>();
        box->isTrigger = true;
        auto* p = o.AddComponent<HumanTargetPositionActor>();
        p->infantrySoldier = infantry;
        p->tank = tank;
        p->isAvailable = true;
        return *p;
    }
    HumanPositionFindActor& Spawner(host::Vec3 at, const std::vector<HumanTargetPositionActor*>& positions) {
        host::GameObject& o = world.CreateObject("Spawner", level);
        o.transform().SetPosition(at);
        auto* s = o.AddComponent<HumanPositionFindActor>();
        for (auto* p : positions) s->myPositionScripts.emplace_back(p);
        return *s;
    }

    // A fighter standing for the player's side: tagged "Robot", counted among the active robots.
    host::GameObject& Friend(host::Vec3 at) {
        host::GameObject& r = world.CreateObject("Friend", level);
        r.transform().SetPosition(at);
        r.SetTag("Robot");
        // The object gets a tag but no robot component, so it is put on the active list by hand.
        robots->activeRobots.push_back(r.ref());
        return r;
    }

    template <class T>
    std::vector<T*> All() {
        // Searches the whole world, so templates can be among the results; a test that wants the
        // spawned fighters skips objects whose scene is storage.
        return world.FindObjectsOfType<T>();
    }

    void Play() { playBus->Send("BtnClick_Play"); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Half a frame is added before the cut to int, so the count is rounded: 0.35 s gives 21 frames
    // even when the float quotient falls just below 21.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // Declared before input because members are built in this order and input is constructed from
    // world; on the way out input goes first.
    host::World world;
    host::Input input;
    int storage = 0;
    gametest::TestGame* game = nullptr;
    RobotManager* robots = nullptr;
    WarManager* war = nullptr;
    HumanManager* humans = nullptr;
    HumanSpawnManager* spawns = nullptr;
    EnemyManager* enemies = nullptr;
    Pusher<Vantoro::Managers::GameManager>* playBus = nullptr;
    host::GameObject* level = nullptr;
    LevelSpecial* special = nullptr;
    RecordingLevel* recorder = nullptr;
};

}  // namespace battletest
