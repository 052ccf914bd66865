/*
 * Carries a new robot from the creation event to the gym queue as a chain of tween callbacks:
 * create, turn, walk, claim a spot. The robot joins robotQueueGymList before it moves, but a queue
 * spot is claimed only when its walk ends. The callbacks hold a Ref instead of a pointer, because
 * the robot can be destroyed while a tween is running, and each step looks it up again.
 */
#include "game/robots/RobotSpawnActor.h"

#include "game/common/CustomManagerEvents.h"

#include "game/common/ProductionLineManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PoolHolder.h"
#include "game/robots/GymQueActor.h"
#include "game/robots/QueueManager.h"
#include "game/robots/QueueSpot.h"
#include "game/robots/RobotActor.h"
#include "host/anim/Animator.h"
#include "host/core/World.h"
#include "host/tween/Tween.h"
#include "shell/Sounds.h"

using Game::Managers::GameManagerPlus;
using Game::Managers::ProductionLineManager;
using Game::Managers::QueueManager;
using Game::Managers::RobotManager;

void RobotSpawnActor::MB_Listen(bool status) {
    if (status)
        On<&RobotSpawnActor::OnRobotCreate>(ProductionLineManager::Instance,
                                            CustomManagerEvents::OnRobotCreate);
}

// Nothing is created unless the robot template, the level's pool and both of its points exist, so
// the rest of the method can dereference them.
void RobotSpawnActor::OnRobotCreate(const host::Args&) {
    RobotManager* robots = RobotManager::Instance.Get();
    LevelSpecial* level = GameManagerPlus::CurrentLevel();
    const PoolHolder* pool = level ? level->poolHolder.Get() : nullptr;
    const host::GameObject* shape = robots ? robots->robot.Get() : nullptr;
    if (!shape || !pool || !pool->poolRobotSpawnPos || !pool->poolRobotGoPos) return;
    host::GameObject& robot =
        host::World::Current().Instantiate(*shape, pool->poolRobotSpawnPos->transform().position(),
                                           host::Quat::identity(), &level->gameObject());
    robots->robotQueueGymList.push_back(robot.ref());
    Sounds::Play(Sounds::RobotReady);
    const host::Vec3 goTo = pool->poolRobotGoPos->transform().position();
    const host::Ref<host::GameObject> self = robot.ref();
    // The turn takes 0.2 s and the walk 1 s whatever the distance, so the spot is claimed about
    // 1.2 s after the event.
    host::Tween::Rotate(robot, {0, 90, 0}, 0.2f).SetOwner(*this).OnComplete([this, self, goTo] {
        host::GameObject* r = self.Get();
        if (!r) return;
        if (auto* anim = r->GetComponent<host::Animator>()) anim->SetBool("robotwalk", true);
        host::Tween::Move(*r, goTo, 1).SetOwner(*this).OnComplete([self] {
            host::GameObject* walked = self.Get();
            if (!walked) return;
            if (auto* anim = walked->GetComponent<host::Animator>()) anim->SetBool("robotwalk", false);
            RobotActor* actor = walked->GetComponent<RobotActor>();
            if (!actor) return;
            QueueManager* queues = QueueManager::Instance.Get();
            host::GameObject* spot = queues ? QueueSpot::Claim<GymQueActor>(queues->GymQueue) : nullptr;
            // When no gym spot is free the robot gets an empty destination, yet still enters the
            // GymQueue state.
            actor->SetDestination(spot ? spot->ref() : host::Ref<host::GameObject>());
            actor->robotState = RobotState::GymQueue;
        });
    });
}
