/*
 * Moves robots from the three waiting queues to the gym, the polygon and war when the go-to events
 * arrive. A move claims a free position, frees the robot's queue spot, and shifts the robot from
 * the waiting list in RobotManager to the list of the place it goes to. The spot lists here hold
 * free places, not robots, and are sorted each tick while a game runs. GymDemand reaches this
 * manager through functions installed in MB_Init.
 */
#include "game/robots/QueueManager.h"

#include "game/common/CustomManagerEvents.h"
#include "game/common/GymDemand.h"

#include <algorithm>

#include "game/common/RobotManager.h"
#include "game/common/WarManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/robots/GymManager.h"
#include "game/robots/GymPosActor.h"
#include "game/robots/GymQueActor.h"
#include "game/robots/QueueSpot.h"
#include "game/robots/RobotActor.h"
#include "game/robots/TrainingManager.h"
#include "game/robots/TrainingPosActor.h"
#include "game/robots/TrainingQueActor.h"
#include "game/robots/WarActor.h"
#include "game/robots/WarQueActor.h"
#include "host/core/World.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/ShellEvents.h"

namespace Game::Managers {

namespace {
using List = std::vector<host::Ref<host::GameObject>>;

// Erases every entry equal to the given one and keeps the order of the rest; an absent entry
// changes nothing.
void Remove(List& list, const host::Ref<host::GameObject>& entry) {
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

// Marks the robot's current spot as free, but only if it carries the given spot type; a robot
// standing elsewhere or nowhere is left alone.
template <class Spot>
void FreeSpot(const RobotActor& robot) {
    if (const host::GameObject* spot = robot.currentRobotPos.Get())
        if (Spot* s = spot->GetComponent<Spot>()) s->isEmpty = true;
}

// Yields null both for a destroyed robot and for an object without a RobotActor, so callers need
// one check.
RobotActor* RobotOf(const host::Args& args) {
    host::GameObject* robot = host::Arg(args, 0).AsObject().Get();
    return robot ? robot->GetComponent<RobotActor>() : nullptr;
}
}  // namespace

void QueueManager::MB_Init() {
    GymDemand::queueEmpty = [] {
        const QueueManager* queues = Instance.Get();
        // With no manager the queue counts as empty.
        return !queues || queues->GymQueue.empty();
    };
    GymDemand::closeQueues = [] {
        if (QueueManager* queues = Instance.Get()) queues->canAdd = false;
    };
    GymDemand::reopenQueues = [] {
        // Reopening is a full level reset: it also clears the three spot lists, not just the
        // canAdd flag.
        if (QueueManager* queues = Instance.Get()) queues->OnLevelReset({});
    };
}

void QueueManager::MB_Listen(bool status) {
    if (!status) return;
    On<&QueueManager::OnGoToGym>(this, CustomManagerEvents::OnGoToGym);
    On<&QueueManager::OnGoToPolygon>(this, CustomManagerEvents::OnGoToPolygon);
    On<&QueueManager::OnGoToWar>(this, CustomManagerEvents::OnGoToWar);
    On<&QueueManager::SetQueue>(Vantoro::Managers::LevelManager::Instance, ShellEvents::FinishLevel);
    On<&QueueManager::OnLevelReset>(GameManagerPlus::Instance, CustomManagerEvents::LevelReset);
}

void QueueManager::OnLevelReset(const host::Args&) {
    GymQueue.clear();
    TrainingQueue.clear();
    WarQueue.clear();
    canAdd = true;
}

void QueueManager::MB_Tick() {
    // Done before the game check, so destroyed war spots are dropped even while no game is
    // running.
    host::Prune(WarQueue);
    const auto* game = Vantoro::Managers::GameManager::Instance.Get();
    if (!game || !game->IsGameStarted()) return;
    QueueSpot::SortByNumber<GymQueActor>(GymQueue);
    QueueSpot::SortByNumber<TrainingQueActor>(TrainingQueue);
    QueueSpot::SortByNumber<WarQueActor>(WarQueue);
}

void QueueManager::OnGoToGym(const host::Args& args) {
    RobotActor* robot = RobotOf(args);
    GymManager* gym = GymManager::Instance.Get();
    if (!robot || !gym) return;
    // No free position: the robot keeps its spot and the next press tries again.
    host::Prune(gym->GymPosList);
    if (gym->GymPosList.empty()) return;
    // The gym position is drawn at random. The prune and the empty check come first, so the draw
    // counts only live positions and has at least one to choose from.
    const int index = host::World::Current().random().Range(0, static_cast<int>(gym->GymPosList.size()));
    host::GameObject* position = QueueSpot::Claim<GymPosActor>(gym->GymPosList, static_cast<size_t>(index));
    // Nothing about the robot has changed up to here, so a failed claim leaves it waiting in its
    // queue.
    if (!position) return;
    // FreeSpot reads currentRobotPos, so it runs before the robot gets its new destination.
    FreeSpot<GymQueActor>(*robot);
    robot->SetDestination(position->ref());
    const host::Ref<host::GameObject> self = robot->gameObject().ref();
    if (RobotManager* robots = RobotManager::Instance.Get()) Remove(robots->robotQueueGymList, self);
    gym->GymList.push_back(self);
    robot->robotState = RobotState::Gym;
}

void QueueManager::OnGoToPolygon(const host::Args& args) {
    RobotActor* robot = RobotOf(args);
    TrainingManager* training = TrainingManager::Instance.Get();
    if (!robot || !training) return;
    // The same steps as for the gym, but without a random index; no free position leaves the robot
    // queued.
    host::GameObject* position = QueueSpot::Claim<TrainingPosActor>(training->TrainingPosList);
    if (!position) return;
    FreeSpot<TrainingQueActor>(*robot);
    robot->SetDestination(position->ref());
    const host::Ref<host::GameObject> self = robot->gameObject().ref();
    if (RobotManager* robots = RobotManager::Instance.Get()) Remove(robots->robotQueuePolygonList, self);
    training->TrainingList.push_back(self);
    robot->robotState = RobotState::Polygon;
}

void QueueManager::OnGoToWar(const host::Args&) {
    SendReadyRobotsToWar();
}

// Static and driven by the robots' readytowar flags, so the war event and the war push button
// share it. With A and C ready and B not, A and C go to war in that order and B stays queued.
void QueueManager::SendReadyRobotsToWar() {
    RobotManager* robots = RobotManager::Instance.Get();
    if (!robots) return;
    // A copy, because Remove below erases from the live list, which would invalidate the loop's
    // iterators and the entry it is comparing with.
    const List queued = robots->robotQueueWarList;
    for (const host::Ref<host::GameObject>& entry : queued) {
        host::GameObject* o = entry.Get();
        RobotActor* robot = o ? o->GetComponent<RobotActor>() : nullptr;
        if (!robot || !robot->readytowar) continue;
        if (WarManager* war = WarManager::Instance.Get()) war->WarList.push_back(entry);
        o->AddComponent<WarActor>();
        Remove(robots->robotQueueWarList, entry);
        FreeSpot<WarQueActor>(*robot);
    }
}

// The end of a level clears only the war spots; the gym and polygon spots stay until the level
// reset.
void QueueManager::SetQueue(const host::Args&) {
    WarQueue.clear();
}

}  // namespace Game::Managers
