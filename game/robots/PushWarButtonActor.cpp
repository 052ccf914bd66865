/*
 * Sends the ready part of the war queue once its last robot has arrived, and plays the cap's
 * movement alongside. The robots leave in the same call as the press; the timed steps only move
 * and paint the cap.
 */
#include "game/robots/PushWarButtonActor.h"

#include "game/common/TimeManager.h"
#include "game/robots/PushButtonCap.h"
#include "game/robots/QueueManager.h"
#include "game/robots/RobotActor.h"
#include "game/robots/RobotManager.h"
#include "host/tween/Tween.h"

using Game::Managers::QueueManager;
using Game::Managers::RobotManager;
using Game::Managers::TimeManager;

void PushWarButtonActor::Triggered() {
    const RobotManager* robots = RobotManager::Instance.Get();
    if (!robots || robots->robotQueueWarList.empty()) return;
    // The back of the list stands for the whole queue: while that robot is still walking, or has
    // been destroyed, the press does nothing.
    const host::GameObject* last = robots->robotQueueWarList.back().Get();
    const RobotActor* actor = last ? last->GetComponent<RobotActor>() : nullptr;
    if (!actor || !actor->Reached()) return;
    // A button without a cap skips the animation but still sends the robots.
    if (host::GameObject* cap = PushButtonCap::Of(gameObject())) {
        host::Tween::LocalMove(*cap, {0, -0.032f, 0}, 0.5f);
        TimeManager::Steps(*this)
            .AppendInterval(0.25f)
            .AppendCallback([this] {
                PushButtonCap::Paint(gameObject(), green);
                if (host::GameObject* c = PushButtonCap::Of(gameObject()))
                    host::Tween::LocalMove(*c, {0, 0.135f, 0}, 0.5f);
            })
            .AppendInterval(0.15f)
            .AppendCallback([this] { PushButtonCap::Paint(gameObject(), red); });
    }
    QueueManager::SendReadyRobotsToWar();
}
