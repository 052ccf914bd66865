/*
 * Plays one press as a timed chain: the cap sinks for 0.5 s, turns green and starts to rise, and
 * 0.15 s later turns red while the robot is sent. The cap is looked up again at each step instead
 * of being kept across the waits.
 */
#include "game/robots/PushPolygonButtonActor.h"

#include "game/common/CustomManagerEvents.h"
#include "game/common/TimeManager.h"
#include "game/robots/PushButtonCap.h"
#include "game/robots/RobotManager.h"
#include "host/tween/Tween.h"

using Game::Managers::RobotManager;
using Game::Managers::TimeManager;

void PushPolygonButtonActor::Triggered() {
    host::GameObject* cap = PushButtonCap::Of(gameObject());
    // Leaving before isBusy is set matters, since only the chain's last step clears it.
    if (!cap) return;
    isBusy = true;
    host::Tween::LocalMove(*cap, {0, -0.032f, 0}, 0.5f);
    TimeManager::Steps(*this)
        .AppendInterval(0.5f)
        .AppendCallback([this] { Release(); })
        .AppendInterval(0.15f)
        .AppendCallback([this] { SendFirstRobot(); });
}

void PushPolygonButtonActor::Release() {
    PushButtonCap::Paint(gameObject(), green);
    if (host::GameObject* c = PushButtonCap::Of(gameObject()))
        host::Tween::LocalMove(*c, {0, 0.135f, 0}, 0.5f);
}

void PushPolygonButtonActor::SendFirstRobot() {
    PushButtonCap::Paint(gameObject(), red);
    const RobotManager* robots = RobotManager::Instance.Get();
    // The front is read now, 0.65 s after the press, so a robot that left the queue meanwhile is
    // not sent.
    if (robots && !robots->robotQueuePolygonList.empty())
        Push(CustomManagerEvents::OnGoToPolygon, robots->robotQueuePolygonList.front());
    isBusy = false;
}
