// A small production line built in code for the tests: the core manager and the managers the
// line reads, a level with its composition, the slot markers at the line's places, the four
// spawners with head, body, arm and leg templates in template storage (the head carrying its
// hidden models at 0/0, 0/0/1 and 0/0/0/0), and the four creator zones with their children.
// The line's benchmark runs on it too.
#pragma once

#include <string>
#include <vector>

#include "framework/CoreManager.h"
#include "game/battle/HumanManager.h"
#include "game/common/FeelingManager.h"
#include "game/common/ProductionLineManager.h"
#include "game/common/TimeManager.h"
#include "game/common/tests/GameTestWorld.h"
#include "game/player/CameraManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerManager.h"
#include "game/production/ArmActor.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/ArmMontagePosCheckActor.h"
#include "game/production/ArmPosActor.h"
#include "game/production/ArmPosCheckActor.h"
#include "game/production/ArmSpawnActor.h"
#include "game/production/ArmorPosCheckActor.h"
#include "game/production/BodyActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/BodyMontagePosCheckActor.h"
#include "game/production/BodyPosActor.h"
#include "game/production/BodyPosCheckActor.h"
#include "game/production/BodySpawnActor.h"
#include "game/production/HeadActor.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/HeadPosCheckActor.h"
#include "game/production/HeadSpawnActor.h"
#include "game/production/LegActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "game/production/LegMontagePosCheckActor.h"
#include "game/production/LegPosActor.h"
#include "game/production/LegPosCheckActor.h"
#include "game/production/LegSpawnActor.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/ButtonSpecial.h"
#include "game/robots/LimitManager.h"
#include "game/robots/QueueManager.h"
#include "game/robots/RobotManager.h"
#include "host/core/World.h"
#include "host/gfx/ParticleSystem.h"
#include "host/gfx/TextMesh3D.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Rigidbody.h"
#include "host/scene/Asset.h"
#include "shell/LevelManager.h"
#include "shell/VibrationManager.h"

namespace linetest {

using namespace Game::Managers;

// The step is fixed, so results do not depend on the machine's speed and frame counts convert
// directly: 600 frames are 10 s.
inline constexpr float kFrame = 1.0f / 60.0f;
// The line's places (the blueprint's): head slots along -z ending at the body montage point,
// loose-part slots along +x beside each montage point.
inline constexpr host::Vec3 kHeadSpawn{-0.5f, 15.87f, 74};
// The six head slots are 2.6 apart and run back from here to z 57.5 + 5 * 2.6 = 70.5, which keeps
// the last one clear of the spawn point at 74.
inline constexpr host::Vec3 kHeadSlot0{-0.5f, 15.87f, 57.5f};
inline constexpr host::Vec3 kBodyMontage{-0.51f, 13.128f, 51.705f};
inline constexpr host::Vec3 kArmMontage{-1.78f, 13.32f, 32.1f};
inline constexpr host::Vec3 kLegMontage{-0.24f, 9.41f, 14.69f};
// A finished head passes from the leg montage at z 14.69 over this slot at 11.5 to the first armor
// point at 8.
inline constexpr host::Vec3 kFinishSlot0{-0.5f, 9.41f, 11.5f};
inline constexpr host::Vec3 kArmorPoint0{-0.5f, 9.41f, 8};

// The comparison is strict and uses the straight distance, so an error in any axis counts. Callers
// widen eps where a head is checked at the moment of a landing and not at rest.
inline bool Near(host::Vec3 a, host::Vec3 b, float eps = 0.02f) {
    return host::Distance(a, b) < eps;
}

using gametest::Pusher;

// Construction only builds objects and runs no frame. A test calls Begin once, then Create for the
// parts it wants, and Frames or Seconds to let them move. The world is a member here and so is
// built after the base class, which is why the core managers are made by a call in the constructor
// body.
class LineWorld : public gametest::CoreManagers {
public:
    LineWorld() {
        host::World::InitBatch batch(world);
        BuildCore(world);
        Add<Vantoro::Managers::VibrationManager>("VibrationManager");
        robots = Add<RobotManager>("RobotManager");
        line = Add<ProductionLineManager>("ProductionLineManager");
        humans = Add<HumanManager>("HumanManager");
        effects = Add<FeelingManager>("FeelingManager");

        storage = world.CreateScene("templates", true).id;
        effects->spark = Template(world.CreateObjectInScene("Spark", storage), "Spark");

        // The level has to exist before the first marker, because Point hangs its objects below
        // it; with level still null they would be made without a parent.
        level = &world.CreateObject("Level");
        special = level->AddComponent<LevelSpecial>();

        // Creation order matters: the markers join the manager's lists in the order they begin,
        // and the position in the list is the slot number. The slot nearest the montage point must
        // therefore come first.
        Markers<HeadPosCheckActor>("HeadSlot", kHeadSlot0, {0, 0, 2.6f}, 6);
        Markers<BodyMontagePosCheckActor>("BodyMontage", kBodyMontage, {}, 1);
        // Loose bodies queue from x -0.51 + 2.4 = 1.89 in steps of 2.2 up to 10.69, and their
        // spawn point lies beyond that at 13.29. Arms and legs follow the same pattern beside
        // their own montage points.
        Markers<BodyPosActor>("BodySlot", kBodyMontage + host::Vec3(2.4f, 0, 0), {2.2f, 0, 0}, 5);
        // Heads with a body wait between the body montage at z 51.7 and the arm montage at 32.1;
        // these six slots cover z 48.6 down to 35.6.
        Markers<BodyPosCheckActor>("HeadBodySlot", {-0.5f, 13.28f, 35.6f}, {0, 0, 2.6f}, 6);
        Markers<ArmMontagePosCheckActor>("ArmMontage", kArmMontage, {}, 1);
        Markers<ArmPosActor>("ArmSlot", kArmMontage + host::Vec3(3.7f, 0, 0), {2.2f, 0, 0}, 5);
        Markers<ArmPosCheckActor>("HeadBodyArmSlot", {-0.5f, 10.2f, 18.2f}, {0, 0.5f, 2.2f}, 6);
        Markers<LegMontagePosCheckActor>("LegMontage", kLegMontage, {}, 1);
        Markers<LegPosActor>("LegSlot", kLegMontage + host::Vec3(2.1f, 0, 0), {2.2f, 0, 0}, 5);
        // The step goes sideways and back, so heads waiting behind slot 0 stand on a diagonal and
        // not in the path from the leg montage.
        Markers<LegPosCheckActor>("FinishSlot", kFinishSlot0, {-2.7f, 0, 2.2f}, 6);
        Markers<ArmorPosCheckActor>("ArmorPoint", kArmorPoint0, {0, -3, -1}, 4);

        host::GameObject& spawners = world.CreateObject("Spawners", level);
        heads = spawners.AddComponent<HeadSpawnActor>();
        heads->spawnPoint = &Point("HeadSpawnPoint", kHeadSpawn);
        // Spawners get a template kept in the storage scene, not an object on the line, so the
        // templates themselves do not appear in the manager's lists.
        heads->part = Template(HeadTemplate(), "Head");
        bodies = spawners.AddComponent<BodySpawnActor>();
        bodies->spawnPoint = &Point("BodySpawnPoint", kBodyMontage + host::Vec3(13.8f, 0, 0));
        bodies->part = Template(PartTemplate<BodyActor>("Body"), "Body");
        arms = spawners.AddComponent<ArmSpawnActor>();
        arms->spawnPoint = &Point("ArmSpawnPoint", kArmMontage + host::Vec3(15, 0, 0));
        arms->part = Template(PartTemplate<ArmActor>("Arm"), "Arm");
        legs = spawners.AddComponent<LegSpawnActor>();
        legs->spawnPoint = &Point("LegSpawnPoint", kLegMontage + host::Vec3(13.5f, 0, 0));
        legs->part = Template(PartTemplate<LegActor>("Leg"), "Leg");

        headZone = Zone<HeadCreatorAreaActor>("HeadCreatorZone", "HeadCreatorArea", {8, 0, 66});
        bodyZone = Zone<BodyCreatorAreaActor>("BodyCreatorZone", "BodyCreatorArea", {8, 0, 47});
        armZone = Zone<ArmCreatorAreaActor>("ArmCreatorZone", "ArmCreatorArea", {8, 0, 27});
        legZone = Zone<LegCreatorAreaActor>("LegCreatorZone", "LegCreatorArea", {8, 0, 10});
        // The zones are created after the level component, so their pointers are handed to it
        // here; Begin then makes that component the current level.
        special->headCreatorZone = headZone;
        special->bodyCreatorZone = bodyZone;
        special->armCreateZone = armZone;
        special->legCreatorZone = legZone;

        host::GameObject& player = world.CreateObject("Player");
        player.SetTag("Player");
        player.transform().SetPosition({8, 0, 60});
        stacking = player.AddComponent<PlayerStackingActor>();
        stacking->cash = Template(world.CreateObjectInScene("Cash", storage), "Cash");
    }

    template <class T>
    T* Add(const std::string& name) {
        // The object has no parent, so a manager is not tied to the level object and outlives its
        // removal.
        return world.CreateObject(name).AddComponent<T>();
    }
    host::TemplateRef Template(host::GameObject& root, const std::string& name) {
        // The path only labels the template; the object itself is reached through the reference to
        // the root built here.
        return host::TemplateRef{"templates/" + name + ".json", root.ref()};
    }
    host::GameObject& Point(const std::string& name, host::Vec3 at) {
        host::GameObject& o = world.CreateObject(name, level);
        o.transform().SetPosition(at);
        return o;
    }
    template <class Marker>
    void Markers(const std::string& name, host::Vec3 first, host::Vec3 step, int count) {
        // Object i stands at first + step * i and is named with the suffix _i, which tests use to
        // check the order. A count of 1 makes the step irrelevant, so the montage points pass an
        // empty one.
        for (int i = 0; i < count; ++i)
            Point(name + "_" + std::to_string(i), first + step * static_cast<float>(i))
                .AddComponent<Marker>();
    }
    static host::GameObject& Child(host::World& w, const std::string& name, host::GameObject& parent,
                                   bool active = true) {
        // Children are found by index, and a new child goes behind the existing ones, so the order
        // of Child calls is part of the structure.
        host::GameObject& o = w.CreateObject(name, &parent);
        o.SetActive(active);
        return o;
    }
    // Head: 0 Model -> 0 Body (0/0) -> [0 Hips -> 0 Legs (0/0/0/0), 1 Arms (0/0/1)].
    host::GameObject& HeadTemplate() {
        // Hips must be created before Arms: that makes them children 0 and 1 of Body, the indices
        // the merges rely on. Body, Hips, Legs and Arms each start switched off themselves, so
        // showing Body alone does not reveal the rest, and a test can read activeSelf for each
        // model separately.
        host::GameObject& head = world.CreateObjectInScene("Head", storage);
        head.SetTag("Head");
        head.AddComponent<HeadActor>();
        host::GameObject& model = Child(world, "Model", head);
        host::GameObject& body = Child(world, "Body", model, false);
        body.AddComponent<host::Rigidbody>()->useGravity = false;
        host::GameObject& hips = Child(world, "Hips", body, false);
        Child(world, "Legs", hips, false).AddComponent<host::Rigidbody>()->useGravity = false;
        Child(world, "Arms", body, false).AddComponent<host::Rigidbody>()->useGravity = false;
        return head;
    }
    template <class Part>
    host::GameObject& PartTemplate(const std::string& name) {
        // A loose part needs nothing but its actor, because what the finished robot shows are the
        // models hidden inside the head.
        host::GameObject& part = world.CreateObjectInScene(name, storage);
        part.AddComponent<Part>();
        return part;
    }
    // A zone with its trigger volume and children 0 frame, 1 number, 2 plate, 3 cash icon.
    template <class Z>
    Z* Zone(const std::string& name, const std::string& tag, host::Vec3 at) {
        host::GameObject& zone = world.CreateObject(name, level);
        zone.SetTag(tag);
        zone.transform().SetPosition(at);
        zone.AddComponent<host::BoxCollider>()->isTrigger = true;
        Child(world, "Border", zone);
        Child(world, "Number", zone).AddComponent<host::TextMesh3D>();
        Child(world, "Background", zone);
        Child(world, "CashIcon", zone);
        Z* actor = zone.AddComponent<Z>();
        // The particle object is added last and becomes child 4, so the indices 0 to 3 keep their
        // meaning.
        actor->doneParticle = Child(world, "DoneParticle", zone).AddComponent<host::ParticleSystem>();
        return actor;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Adding a half rounds to the nearest frame: 0.55 s gives 33. Plain truncation could lose a
    // frame when the division comes out slightly below a whole number.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Makes the level current, as its begin does in the game.
    void Begin() {
        // The level is set before the first frame, so code that asks for the current level while
        // it begins already finds it. After that frame the markers are in the manager's lists.
        plus->currentLevel = special;
        Frames(1);
    }
    // Publishes a zone's creation event as a paid-up zone does.
    void Create(const char* event) {
        // The sender is made on first use and then kept, so repeated calls do not fill the world
        // with extra objects.
        if (!pusher) pusher = world.CreateObject("Pusher").AddComponent<Pusher<ProductionLineManager>>();
        // The head zone is the argument for every event, whichever part is asked for; the event
        // name alone decides what is made.
        pusher->Send(event, headZone->Self());
    }
    Pusher<ProductionLineManager>* pusher = nullptr;
    // Each number picks a child one level further down: {0, 0, 1} goes from the head to Model, to
    // Body, to Arms.
    static host::GameObject* Inner(host::GameObject& head, std::initializer_list<int> path) {
        return HeadActor::InnerModel(head, path);
    }

    host::World world;
    // The scene id is set in the constructor before the first template is made; templates built
    // earlier would go to scene 0.
    int storage = 0;
    // These pointers do not own anything. The objects belong to the world, so a pointer dangles
    // once a test destroys its object.
    RobotManager* robots = nullptr;
    ProductionLineManager* line = nullptr;
    HumanManager* humans = nullptr;
    FeelingManager* effects = nullptr;
    host::GameObject* level = nullptr;
    LevelSpecial* special = nullptr;
    HeadSpawnActor* heads = nullptr;
    BodySpawnActor* bodies = nullptr;
    ArmSpawnActor* arms = nullptr;
    LegSpawnActor* legs = nullptr;
    HeadCreatorAreaActor* headZone = nullptr;
    BodyCreatorAreaActor* bodyZone = nullptr;
    ArmCreatorAreaActor* armZone = nullptr;
    LegCreatorAreaActor* legZone = nullptr;
    PlayerStackingActor* stacking = nullptr;
};

}  // namespace linetest
