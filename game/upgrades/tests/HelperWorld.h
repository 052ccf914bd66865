// The production line's test world (managers, level, the four creator zones, the player's
// stack) with the helper worker on top: its object with the rigid body, trigger capsule, path
// agent and destination setter, three models under Model, a rest point and the level-up
// particles; the level's four creator stops and three button points; the helper's pad. With
// Floor() a walkable floor and its path graph under the whole hall.
#pragma once

#include <string>

#include "game/production/tests/LineWorld.h"
#include "game/upgrades/HelperSpecial.h"
#include "game/upgrades/HelperZoneSpecial.h"
#include "host/nav/PathGraph.h"
#include "host/physics/CapsuleCollider.h"

namespace helpertest {

using namespace Game::Managers;
using linetest::kFrame;

class HelperWorld : public linetest::LineWorld {
public:
    HelperWorld() {
        host::World::InitBatch batch(world);
        special->pathPosList = {Point("Stop_Head", {8, 0, 66}).ref(), Point("Stop_Body", {8, 0, 47}).ref(),
                                Point("Stop_Arm", {8, 0, 27}).ref(), Point("Stop_Leg", {8, 0, 10}).ref()};
        special->trainButton = Point("TrainButton", {15, 0, 6}).ref();
        special->shootButton = Point("ShootButton", {15, 0, 36}).ref();
        special->attackButton = Point("AttackButton", {40, 0, 31}).ref();

        host::GameObject& area = world.CreateObject("HelperArea", level);
        area.transform().SetPosition({15, 0, 62});
        host::GameObject& body = world.CreateObject("Helper", &area);
        body.SetTag("Helper");
        body.transform().SetLocalPosition({0, 0, 0});
        rb = body.AddComponent<host::Rigidbody>();
        rb->useGravity = false;
        rb->freezeRotation = true;
        auto* capsule = body.AddComponent<host::CapsuleCollider>();
        capsule->isTrigger = true;
        agent = body.AddComponent<host::AIPath>();
        agent->endReachedDistance = 0.5f;
        setter = body.AddComponent<host::AIDestinationSetter>();
        host::GameObject& model = world.CreateObject("Model", &body);
        helper = body.AddComponent<HelperSpecial>();
        helper->level1 = world.CreateObject("Level1", &model).ref();
        helper->level2 = world.CreateObject("Level2", &model).ref();
        helper->level3 = world.CreateObject("Level3", &model).ref();
        helper->rb = rb;
        helper->thinkTime = 10;
        helper->canThink = true;
        helper->cash = Template(world.CreateObjectInScene("HelperCash", storage), "HelperCash");
        helper->levelUpParticle =
            world.CreateObject("LevelUpParticle", &body).AddComponent<host::ParticleSystem>();
        host::GameObject& rest = world.CreateObject("HelperRestPoint", &area);
        rest.transform().SetLocalPosition({2.5f, 0, 2.5f});
        helper->firstPos = rest.ref();
        special->helper = helper;

        host::GameObject& pad = world.CreateObject("HelperZone", level);
        pad.transform().SetPosition({15, 0, 72});
        pad.AddComponent<host::BoxCollider>()->isTrigger = true;
        zone = pad.AddComponent<HelperZoneSpecial>();
        zone->border = world.CreateObject("Border", &pad).ref();
        zone->costText = world.CreateObject("Number", &pad).AddComponent<host::TextMesh3D>();
        zone->backGround = world.CreateObject("Background", &pad).ref();
        zone->currentHelper = helper;
        zone->enableCost = 200;
        zone->level2Cost = 400;
        zone->level3Cost = 800;
        effects->buttonDropCash = Template(world.CreateObjectInScene("DropCash", storage), "DropCash");
    }

    // A floor under the whole hall with its path graph, so the helper can walk its stops.
    void Floor() {
        host::GameObject& floor = world.CreateObject("Floor", level);
        floor.transform().SetPosition({20, -0.5f, 40});
        floor.AddComponent<host::BoxCollider>()->size = {60, 1, 90};
        auto* graph = floor.AddComponent<host::PathGraph>();
        graph->cellSize = 0.5f;
        special->pathfinding = graph;
    }

    host::GameObject* Target() const { return setter->target.Get(); }
    std::string TargetName() const { return Target() ? Target()->name() : "none"; }

    HelperSpecial* helper = nullptr;
    HelperZoneSpecial* zone = nullptr;
    host::Rigidbody* rb = nullptr;
    host::AIPath* agent = nullptr;
    host::AIDestinationSetter* setter = nullptr;
};

}  // namespace helpertest
