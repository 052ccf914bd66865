// What the game's test worlds share: a pusher that asks a manager to publish an event, as the
// game's actors do, a game manager the test drives, and the managers every world holds, built in
// one order.
//
//   class LineWorld : public gametest::CoreManagers {
//       LineWorld() { host::World::InitBatch batch(world); BuildCore(world); line = Add<...>(...); }
//   };
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "framework/Actor.h"
#include "framework/CoreManager.h"
#include "game/common/TimeManager.h"
#include "game/player/CameraManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/PlayerManager.h"
#include "game/robots/LimitManager.h"
#include "game/robots/QueueManager.h"
#include "host/core/World.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"

namespace gametest {

// Asks manager M to publish an event, as the game's actors do.
template <class M>
class Pusher : public Vantoro::ManagerFramework::Actor<M> {
public:
    template <class... Ts>
    bool Send(std::string_view event, Ts&&... args) {
        return this->Push(event, std::forward<Ts>(args)...);
    }
    MECH_FIELDS(Pusher, Vantoro::ManagerFramework::Actor<M>)
};

// A game manager whose started and over flags the test sets (the real one needs the whole shell);
// it listens to nothing.
class TestGame : public Vantoro::Managers::GameManager {
public:
    bool started = true;
    bool over = false;
    bool IsGameStarted() const override { return started; }
    bool IsGameOver() const override { return over; }
    MECH_FIELDS(TestGame, Vantoro::Managers::GameManager)

protected:
    void MB_Begin() override {}
    void MB_Listen(bool) override {}
};

// The managers every game test world holds, each on an object of its own name; a world adds the
// others it needs after them.
struct CoreManagers {
    Vantoro::Managers::LevelManager* levels = nullptr;
    Game::Managers::TimeManager* time = nullptr;
    Game::Managers::PlayerManager* players = nullptr;
    Game::Managers::GameManagerPlus* plus = nullptr;
    Game::Managers::CameraManager* cameras = nullptr;
    Game::Managers::LimitManager* limits = nullptr;
    Game::Managers::QueueManager* queues = nullptr;

    // Inside the world's init batch.
    void BuildCore(host::World& world) {
        Vantoro::ManagerFramework::CoreManager::Instance_();
        levels = Make<Vantoro::Managers::LevelManager>(world, "LevelManager");
        time = Make<Game::Managers::TimeManager>(world, "TimeManager");
        players = Make<Game::Managers::PlayerManager>(world, "PlayerManager");
        plus = Make<Game::Managers::GameManagerPlus>(world, "GameManagerPlus");
        cameras = Make<Game::Managers::CameraManager>(world, "CameraManager");
        limits = Make<Game::Managers::LimitManager>(world, "LimitManager");
        queues = Make<Game::Managers::QueueManager>(world, "QueueManager");
    }

    template <class T>
    static T* Make(host::World& world, const std::string& name, host::GameObject* parent = nullptr) {
        return world.CreateObject(name, parent).AddComponent<T>();
    }
};

}  // namespace gametest
