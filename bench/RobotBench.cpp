// Robots on their road: the real level, 40 robots made from the real template, each walking with
// its path agent from station to station (gym queue, gym, polygon queue, polygon, war queue) and
// keeping a timer running, the way the stations keep them busy. One iteration is one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/LevelWorld.h"
#include "framework/CoreManager.h"
#include "game/common/TimeManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/robots/GymManager.h"
#include "game/robots/QueueManager.h"
#include "game/robots/RobotActor.h"
#include "game/robots/RobotManager.h"
#include "game/robots/TrainingManager.h"
#include "host/core/World.h"

namespace {

using namespace Game::Managers;
using bench::kFrame;

class RobotRoad : public bench::LevelWorld {
public:
    explicit RobotRoad(int count) : LevelWorld("robot") {
        // The road's stops, in order: every gym queue spot, gym position, polygon queue spot,
        // shooting position and war queue spot of the level.
        QueueManager& queues = *QueueManager::Instance;
        for (const auto* list : {&queues.GymQueue, &GymManager::Instance->GymPosList, &queues.TrainingQueue,
                                 &TrainingManager::Instance->TrainingPosList, &queues.WarQueue})
            for (const auto& stop : *list) stops_.push_back(stop);
        RobotManager& robots = *RobotManager::Instance;
        host::GameObject* level = Game::Managers::GameManagerPlus::CurrentLevelRoot();
        for (int i = 0; i < count; ++i) {
            host::GameObject& r =
                world.Instantiate(*robots.robot.Get(), {2.0f + (i % 8) * 2.0f, 0, 4.0f + (i / 8) * 2.0f},
                                  host::Quat::identity(), level);
            RobotActor* actor = r.GetComponent<RobotActor>();
            actor->robotState = RobotState::Polygon;  // walking, no queue turning
            robots_.push_back({actor, static_cast<size_t>(i * 7) % stops_.size(), r.transform().position()});
            actor->SetDestination(stops_[robots_.back().stop]);
            Tick(*actor);
        }
        Frames(2);
    }
    // A robot's timer: every second, as the stations' routines keep theirs.
    static void Tick(RobotActor& robot) {
        TimeManager::After(robot, 1.0f, [&robot] { Tick(robot); });
    }
    void Frame() {
        for (Walker& w : robots_)
            if (w.robot->ai->reachedEndOfPath()) {
                w.stop = (w.stop + 1) % stops_.size();
                w.robot->SetDestination(stops_[w.stop]);
            }
        world.Frame(kFrame);
    }
    // Robots that moved at least a metre since the last call.
    int Moved() {
        int n = 0;
        for (Walker& w : robots_) {
            const host::Vec3 p = w.robot->transform().position();
            n += host::Distance(p, w.last) >= 1.0f;
            w.last = p;
        }
        return n;
    }

private:
    struct Walker {
        RobotActor* robot;
        size_t stop;
        host::Vec3 last{};
    };
    std::vector<host::Ref<host::GameObject>> stops_;
    std::vector<Walker> robots_;
};

void BM_RobotsOnTheirRoad(benchmark::State& state) {
    RobotRoad road(static_cast<int>(state.range(0)));
    road.Frames(120);  // under way
    road.Moved();
    for (auto _ : state) road.Frame();
    state.counters["moved"] = road.Moved();
    state.counters["robots"] = static_cast<double>(state.range(0));
}
// 0: the same level without robots, the frame's cost without them.
BENCHMARK(BM_RobotsOnTheirRoad)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
