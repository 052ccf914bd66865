/*
 * Drives a robot at war in two stages: begin swaps the movement components, and each tick then
 * chooses between marching and shooting by the distance to closestEnemy. This class only reads
 * that target or clears it when the level finishes. The counter field works as a latch, so the
 * shooting pose is entered once per approach and not on each frame.
 */
#include "game/robots/WarActor.h"

#include <algorithm>

#include "game/common/HumanManager.h"
#include "game/robots/RobotActor.h"
#include "host/core/World.h"
#include "host/nav/NavMeshAgent.h"

using Game::Managers::HumanManager;

namespace {
constexpr float kMarchSpeed = 16;
constexpr float kAngularSpeed = 120000;
// Share of the remaining turn made per second, capped at a full turn per frame: at 120 frames per
// second a frame covers 60/120 = 0.5 of it, at 60 or fewer all of it.
constexpr float kTurnFactor = 60;
}  // namespace

void WarActor::SetBool(RobotActor& robot, std::string_view name, bool value) {
    if (host::Animator* a = robot.animator.Get()) a->SetBool(name, value);
}

void WarActor::MB_Begin() {
    RobotActor* robot = GetComponent<RobotActor>();
    // A robot that is not ready or not alive at begin keeps its path-following components and gets
    // no navigation-mesh agent here.
    if (!robot || !robot->readytowar || !robot->isAlive) return;
    // The path follower goes first, so that only the navigation-mesh agent moves the robot.
    if (auto* s = GetComponent<host::AIDestinationSetter>()) Destroy(*s);
    if (auto* path = GetComponent<host::AIPath>()) Destroy(*path);
    host::NavMeshAgent* agent = GetComponent<host::NavMeshAgent>();
    if (!agent) agent = gameObject().AddComponent<host::NavMeshAgent>();
    robot->robotNavMesh = agent;
    agent->isStopped = false;
    agent->speed = kMarchSpeed;
    agent->angularSpeed = kAngularSpeed;
    agent->autoBraking = false;
    SetBool(*robot, "gunidle", false);
    robot->FalseSetter();
    SetBool(*robot, "gunwalk", true);
    counter = 0;
}

void WarActor::MB_Tick() {
    RobotActor* robot = GetComponent<RobotActor>();
    if (!robot) return;
    const HumanManager* humans = HumanManager::Instance.Get();
    const bool levelFinish = humans && humans->levelFinish;
    host::NavMeshAgent* agent = GetComponent<host::NavMeshAgent>();
    if (levelFinish) {
        // With the target cleared, the rest of the tick has nothing to chase; the stop at the end
        // is skipped too while the level is finished.
        robot->closestEnemy = nullptr;
    } else if (robot->isAlive) {
        if (humans && humans->stopController) {
            if (agent) agent->speed = 0;
            SetBool(*robot, "gunshootidle", false);
            SetBool(*robot, "gunwalk", false);
            SetBool(*robot, "gunidle", true);
        }
        const host::GameObject* enemy = robot->closestEnemy.Get();
        if (robot->readytowar && enemy) {
            const host::Vec3 here = transform().position();
            const host::Vec3 there = enemy->transform().position();
            closestEnemyDistance = host::Distance(here, there);
            // A new destination marches again, also after the enemies had vanished and the
            // agent was stopped.
            if (agent && agent->enabled()) {
                agent->isStopped = false;
                agent->SetDestination(there);
            }
            // A distance of 0 is left out because a zero vector gives no direction to look in.
            if (closestEnemyDistance <= kAimDistance && closestEnemyDistance > 0) {
                const float t = std::min(host::World::Current().time().deltaTime * kTurnFactor, 1.0f);
                transform().SetRotation(
                    host::Quat::Slerp(transform().rotation(), host::Quat::LookRotation(there - here), t));
            }
            // At 39 the agent is switched off and the pose is set once. At exactly 40 this block
            // and the next both run, and the later one wins: the robot marches with counter back
            // at 0.
            if (closestEnemyDistance <= kShootDistance && counter == 0) {
                counter = 1;
                if (agent) agent->SetEnabled(false);
                SetBool(*robot, "gunidle", false);
                SetBool(*robot, "gunwalk", false);
                SetBool(*robot, "gunshootidle", true);
            }
            if (closestEnemyDistance >= kShootDistance) {
                counter = 0;
                if (agent) agent->SetEnabled(true);
                SetBool(*robot, "gunidle", false);
                SetBool(*robot, "gunshootidle", false);
                SetBool(*robot, "gunwalk", true);
            }
        }
    }
    // Stands outside the isAlive branch, so a dead robot's agent is stopped as well once no enemy
    // is left.
    if (!robot->closestEnemy.alive() && !levelFinish && agent) agent->isStopped = true;
}
