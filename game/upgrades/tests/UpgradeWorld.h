// The player's small game world (game/player/tests/GameWorld.h) with a level that has what the
// upgrade zones reach: the gym, the polygon and the attack field with their cameras' targets,
// the three pads with their children and the second tutorial's arrows; the effect templates and
// the haptics manager. The player stands in a pad by Stand (the stay is reported once a frame).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/Actor.h"
#include "game/battle/AttackFieldHolder.h"
#include "game/common/CustomManagerEvents.h"
#include "game/common/FeelingManager.h"
#include "game/player/PoolHolder.h"
#include "game/player/tests/GameWorld.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "game/robots/ButtonSpecial.h"
#include "game/robots/GymHolder.h"
#include "game/robots/PolygonHolder.h"
#include "game/upgrades/HelperSpecial.h"
#include "game/upgrades/InnerSectionSpecial.h"
#include "game/upgrades/UpgradeArea.h"
#include "host/gfx/TextMesh3D.h"
#include "shell/VibrationManager.h"

namespace upgradetest {

using namespace playertest;

// Counts the publications of one event on the level manager's bus.
class EventCounter : public Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager> {
public:
    // Read when the listening starts, so another event has to be chosen before that.
    std::string event = CustomManagerEvents::GetUpgrade;
    int count = 0;
    // The arguments are ignored: each publication counts as one, whatever it carries.
    void Count(const host::Args&) { ++count; }
    MECH_FIELDS(EventCounter, Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>)

protected:
    void MB_Listen(bool status) override {
        if (status) On<&EventCounter::Count>(Vantoro::Managers::LevelManager::Instance, event);
    }
};

// Built complete by its constructor: when it returns, the level has begun, the pads ask their
// first price and the player may walk. Tests change prices and cash after that.
class UpgradeWorld {
public:
    explicit UpgradeWorld(bool tutorial2 = false) {
        {
            // The batch ends with this block, before the level is made.
            host::World::InitBatch batch(g.world);
            feelings = g.Add<FeelingManager>("FeelingManager");
            g.Add<Vantoro::Managers::VibrationManager>("VibrationManager");
            host::GameObject& cashTemplate = g.world.CreateObject("DropCash");
            // The inactive template lies outside the level, so Bundles, which looks only at the
            // level's children, never counts it.
            cashTemplate.SetActive(false);
            feelings->buttonDropCash = host::TemplateRef{"DropCash.json", cashTemplate.ref()};
            counter = g.Add<EventCounter>("Counter");
        }
        level = g.MakeLevel([&](LevelSpecial& l, host::GameObject& root) {
            // Set along with the arrows further down, so a level has both the flag and its arrows
            // or neither.
            l.tutorialLevel2 = tutorial2;
            auto place = [&](const char* name, host::GameObject& parent, float x) -> host::GameObject& {
                host::GameObject& o = g.world.CreateObject(name, &parent);
                o.transform().SetPosition({x, 0, 20});
                return o;
            };
            host::GameObject& gym = place("Gym", root, 30);
            gymHolder = gym.AddComponent<GymHolder>();
            gymHolder->gymPanPos = place("GymPan", gym, 30).ref();
            gymHolder->level2 = place("GymLevel2", gym, 40).ref();
            // Switched off like a station that has not been upgraded. The item added next is its
            // child and is hidden with it.
            gymHolder->level2->SetActive(false);
            gymHolder->level2Items.push_back(place("Bench", *gymHolder->level2.Get(), 40).ref());
            l.gymHolder = gymHolder;
            host::GameObject& polygon = place("Polygon", root, 30);
            polygonHolder = polygon.AddComponent<PolygonHolder>();
            polygonHolder->polygonPanPos = place("PolygonPan", polygon, 30).ref();
            polygonHolder->polygonLv2 = place("PolygonLevel2", polygon, 40).ref();
            polygonHolder->polygonLv2->SetActive(false);
            polygonHolder->level2Items.push_back(place("Spot", *polygonHolder->polygonLv2.Get(), 40).ref());
            l.polygonHolder = polygonHolder;
            host::GameObject& field = place("AttackField", root, 70);
            fieldHolder = field.AddComponent<AttackFieldHolder>();
            // Set only on the attack field; its pad alone also gets a holder and a second price,
            // the 600 asked after the first 400 are paid.
            fieldHolder->canUpgrade = true;
            fieldHolder->attackFieldPanPos = place("FieldPan", field, 70).ref();
            l.attackFieldHolder = fieldHolder;
            gymZone = Pad("GymUpgradeZone", root, UpgradeAreaType::Gym, 15);
            polygonZone = Pad("PolygonUpgradeZone", root, UpgradeAreaType::Polygon, 25);
            fieldZone = Pad("AttackFieldUpgradeZone", root, UpgradeAreaType::AttackField, 60);
            fieldZone->attackField = fieldHolder;
            fieldZone->level3Cost = 600;
            l.gymUpgradeZone = gymZone->gameObjectRef();
            l.polygonUpgradeZone = polygonZone->gameObjectRef();
            l.attackFieldUpgradeZone = fieldZone->gameObjectRef();
            if (tutorial2) {
                l.arrowGymZone = place("ArrowGym", root, 15).ref();
                l.arrowPolygonZone = place("ArrowPolygon", root, 25).ref();
                l.arrowAttackZone = place("ArrowAttack", root, 60).ref();
            }
        });
        // Lets the level's components begin, after which the pads ask their level2Cost. A test's
        // own wantedCash is written after this and is not replaced by it.
        g.Frames(2);
        // Given explicitly, so a test can tell a tour that holds the player from one that does
        // not.
        g.controller->canMove = true;
    }

    // A pad with the pay-pad children: 0 frame, 1 number, 2 plate, 3 coin; asking 400.
    UpgradeArea* Pad(const char* name, host::GameObject& root, UpgradeAreaType type, float x) {
        host::GameObject& pad = g.world.CreateObject(name, &root);
        pad.transform().SetPosition({x, 0, 5});
        auto* volume = pad.AddComponent<host::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {4.6f, 3, 4.6f};
        // The four children are created in the order of the indexes above; another child put in
        // between would shift those after it.
        host::GameObject& frame = g.world.CreateObject("Border", &pad);
        // The resting shape of the frame, and further down that of the plate with x and y
        // exchanged. Both are 0.18 on all axes while the player stands on the pad, and the tests
        // expect these values back when he leaves.
        frame.transform().SetLocalScale({0.18f, 0.15f, 0.15f});
        host::GameObject& number = g.world.CreateObject("Number", &pad);
        number.transform().SetLocalScale({0.16f, 0.16f, 0.16f});
        host::GameObject& plate = g.world.CreateObject("Background", &pad);
        plate.transform().SetLocalScale({0.15f, 0.18f, 0.15f});
        g.world.CreateObject("CashIcon", &pad);
        auto* zone = pad.AddComponent<UpgradeArea>();
        zone->upgradeAreaType = type;
        zone->border = frame.ref();
        zone->costText = number.AddComponent<host::TextMesh3D>();
        zone->backGround = plate.ref();
        // Only the cost is given here; wantedCash takes it over once the pad has begun.
        zone->level2Cost = 400;
        return zone;
    }

    // The player stands in `zone` for `seconds` (one reported stay a frame).
    void Stand(UpgradeArea& zone, float seconds) {
        host::Collider& body = *g.player->GetComponent<host::Collider>();
        // Rounded to the nearest frame: at 1/60 s a frame, 0.12 s is 7.2 and gives 7 frames, just
        // over the 0.1 s of one step.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            // A paid pad may switch itself off or be destroyed in the middle of the loop. It then
            // gets no more stays, but the frames go on, so the full time passes for the stages
            // that follow.
            if (zone.gameObject().activeInHierarchy() && !zone.gameObject().destroying())
                zone.OnZoneStay(body);
            g.Frames(1);
        }
    }
    int Bundles() const {
        int n = 0;
        // Spawned bundles are found by the template's name among the level's direct children. One
        // that is being destroyed counts as gone.
        for (host::GameObject* c : level->gameObject().children())
            n += c->name() == "DropCash" && !c->destroying();
        return n;
    }

    // Declared first, so it is destroyed last. The pointers below refer to objects living in it
    // and own nothing; fieldZone is no longer valid once its pad is destroyed.
    GameWorld g;
    FeelingManager* feelings = nullptr;
    EventCounter* counter = nullptr;
    LevelSpecial* level = nullptr;
    GymHolder* gymHolder = nullptr;
    PolygonHolder* polygonHolder = nullptr;
    AttackFieldHolder* fieldHolder = nullptr;
    UpgradeArea* gymZone = nullptr;
    UpgradeArea* polygonZone = nullptr;
    UpgradeArea* fieldZone = nullptr;
};

}  // namespace upgradetest
