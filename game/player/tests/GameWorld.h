// A small game world built in code for the tests: the core manager, the player's and the level's
// managers, a floor, the player (rigid body, capsule, animator, controller) and a joystick in a
// canvas. A test adds the level it needs with MakeLevel.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/CoreManager.h"
#include "game/battle/HumanManager.h"
#include "game/battle/HumanSpawnManager.h"
#include "game/common/ProductionLineManager.h"
#include "game/common/TimeManager.h"
#include "game/common/tests/GameTestWorld.h"
#include "game/player/CameraFollowScript.h"
#include "game/player/CameraManager.h"
#include "game/player/FloatingTJoystick.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerControllerActor.h"
#include "game/player/PlayerManager.h"
#include "game/player/PoolHolder.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/LimitManager.h"
#include "game/robots/QueueManager.h"
#include "host/anim/AnimatorController.h"
#include "host/core/World.h"
#include "host/gfx/Screen.h"
#include "host/input/Input.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Rigidbody.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "shell/GameLevel.h"
#include "shell/LevelManager.h"

namespace playertest {

using namespace Game::Managers;
using Game::Actors::Player::PlayerControllerActor;
using Game::Helpers::TJoystick::FloatingTJoystick;

// Length of one simulated frame in seconds; Seconds turns a time into a frame count by dividing by
// it.
inline constexpr float kFrame = 1.0f / 60.0f;

// Owns the simulated world and keeps plain pointers to the parts tests touch most often. The
// managers come from the base class, while the player, joystick, floor and cameras are made here.
// Tests change fields directly, queue input, then step time with Frames or Seconds and read the
// result.
class GameWorld : public gametest::CoreManagers {
public:
    GameWorld() {
        host::Screen::SetSize(540, 960);
        // The batch lasts to the end of the constructor, so components start up only after the
        // references between them have been filled in below.
        host::World::InitBatch batch(world);
        BuildCore(world);
        auto level = std::make_shared<Game::Helpers::GameLevel>();
        // Eight humans is the count that a reset later reads back from the level data, giving a
        // counter of 0/8 and a progress bar maximum of 8.
        level->name = "Test";
        level->spawningHumanCount = 8;
        levels->levelData = Vantoro::Helpers::LevelRef{"levels/Test.json", level};
        line = Add<ProductionLineManager>("ProductionLineManager");
        humans = Add<HumanManager>("HumanManager");
        spawns = Add<HumanSpawnManager>("HumanSpawnManager");

        host::GameObject& canvasObject = world.CreateObject("Canvas");
        auto* canvas = canvasObject.AddComponent<host::Canvas>();
        canvas->scaleMode = host::CanvasScaleMode::ConstantPixelSize;
        Stretch(*canvasObject.AddComponent<host::RectTransform>());
        host::GameObject& bar = world.CreateObject("Progress", &canvasObject);
        bar.AddComponent<host::RectTransform>();
        spawns->progressBar = bar.AddComponent<host::Slider>();
        host::GameObject& count = world.CreateObject("Count", &canvasObject);
        count.AddComponent<host::RectTransform>();
        spawns->humanCount = count.AddComponent<host::Text>();
        spawns->humanCount->raycastTarget = false;  // a counter, as in the scene: no press lands on it
        host::GameObject& stickObject = world.CreateObject("Joystick", &canvasObject);
        // The joystick covers the whole canvas, so a press in the middle of the window, such as
        // (270, 480), lands on it.
        Stretch(*stickObject.AddComponent<host::RectTransform>());
        stick = stickObject.AddComponent<FloatingTJoystick>();
        host::GameObject& ring = world.CreateObject("Background", &stickObject);
        auto* ringRect = ring.AddComponent<host::RectTransform>();
        // Both anchors sit on the parent's lower left corner, so sizeDelta is the ring's full
        // size, 200 by 200, and its position is measured from that corner.
        ringRect->anchorMin = ringRect->anchorMax = {0, 0};
        ringRect->sizeDelta = {200, 200};
        host::GameObject& knob = world.CreateObject("Handle", &ring);
        stick->background = ringRect;
        stick->handle = knob.AddComponent<host::RectTransform>();
        players->joystick = stick;

        host::GameObject& floor = world.CreateObject("Floor");
        // The box is 1 thick and centred at y = -0.5, which puts its top at y = 0, the height of
        // the player's origin.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<host::BoxCollider>()->size = {200, 1, 200};

        host::GameObject& body = world.CreateObject("Player");
        body.SetTag("Player");
        rb = body.AddComponent<host::Rigidbody>();
        // Contacts must not tip or spin the body, because the tests read its yaw as the facing
        // chosen by the controller.
        rb->freezeRotation = true;
        auto* capsule = body.AddComponent<host::CapsuleCollider>();
        capsule->center = {0, 1, 0};
        anim = body.AddComponent<host::Animator>();
        // Parameter names have to match the strings used elsewhere exactly, including the spelling
        // "Multipler", which the movement tests read back. With one state and no transitions,
        // setting a parameter plays nothing else.
        anim->SetController(host::AnimatorController::Builder()
                                .Float("Multipler", 1)
                                .Bool("Run")
                                .Bool("playergunwalk")
                                .Bool("GunWalk")
                                .Trigger("die")
                                .State("Idle")
                                .Build());
        controller = body.AddComponent<PlayerControllerActor>();
        // The movement tests count on this number: full deflection for one second should carry the
        // player about 10 units.
        controller->moveForce = 10;
        stacking = body.AddComponent<PlayerStackingActor>();
        players->player = body.ref();
        player = &body;

        host::GameObject& rig = world.CreateObject("CameraRig");
        follow = rig.AddComponent<CameraFollowScript>();
        // The loop runs over the addresses of the manager's camera fields, so that each new camera
        // can be stored straight into its field.
        for (auto* cam :
             {&cameras->cineCam, &cameras->gymAreaCam, &cameras->shootingAreaCam, &cameras->helperCam,
              &cameras->attackFieldCam, &cameras->trainButtonCam, &cameras->polygonButtonCam,
              &cameras->attackFieldButtonCam, &cameras->upgradePolygonButtonCam,
              &cameras->upgradeGymButtonCam, &cameras->upgradeAttackFieldButtonCam}) {
            host::GameObject& c = world.CreateObject("Cam", &rig);
            *cam = c.AddComponent<host::VirtualCamera>();
            // Compares field addresses, not cameras. The main camera is the one left active; the
            // others start switched off.
            if (cam != &cameras->cineCam) c.SetActive(false);
        }
    }
    // The world is shut down while all members still exist. Afterwards input is destroyed before
    // the world it was built on, because it is declared later.
    ~GameWorld() { world.Quit(); }

    // Creates a root object holding a single component. The object belongs to the world, so
    // callers must not delete the returned pointer.
    template <class T>
    T* Add(const std::string& name) {
        return world.CreateObject(name).AddComponent<T>();
    }
    // Anchors on opposite corners with no extra size make the rectangle follow its parent's size.
    static void Stretch(host::RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    }
    // A level root with a LevelSpecial (and a pool holder); `setup` runs before its creation.
    template <class Setup>
    LevelSpecial* MakeLevel(Setup&& setup) {
        // Holds back the level's start-up until this function returns, so whatever setup assigns
        // is already there when the level first reads its fields. The pool holder is set before
        // setup runs, so setup may replace it.
        host::World::InitBatch batch(world);
        host::GameObject& root = world.CreateObject("Level");
        auto* level = root.AddComponent<LevelSpecial>();
        level->poolHolder = world.CreateObject("Pool", &root).AddComponent<PoolHolder>();
        setup(*level, root);
        return level;
    }
    // A level with nothing but its pool holder: playerStart and the creator zones stay unset.
    LevelSpecial* MakeLevel() {
        return MakeLevel([](LevelSpecial&, host::GameObject&) {});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Rounds to the nearest whole frame, so 0.75 s gives 45 frames. Without the added half, a
    // quotient just under a whole number would lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // Must stay ahead of input, which is constructed from it. The base class is built earlier
    // still, which is why its managers are created by BuildCore in the constructor body.
    host::World world;
    host::Input input{world};
    // These pointers are filled in by the constructor and refer to objects inside world, so they
    // are of no use once it has gone.
    ProductionLineManager* line = nullptr;
    HumanManager* humans = nullptr;
    HumanSpawnManager* spawns = nullptr;
    FloatingTJoystick* stick = nullptr;
    host::GameObject* player = nullptr;
    host::Rigidbody* rb = nullptr;
    host::Animator* anim = nullptr;
    PlayerControllerActor* controller = nullptr;
    PlayerStackingActor* stacking = nullptr;
    CameraFollowScript* follow = nullptr;
};

}  // namespace playertest
