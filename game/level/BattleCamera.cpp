/*
 * Decides each tick whether the battle camera should be on, chooses what it follows, and moves the
 * optional focus object toward the fight. OnTick finds the front and the enemy nearest to it, and
 * FocusPoint turns them into a goal that the focus approaches smoothly. The camera object's own
 * active flag is the only memory of whether the view is on.
 */
#include "game/level/BattleCamera.h"

#include <algorithm>
#include <cmath>

#include "game/battle/HumanManager.h"
#include "game/common/Nearest.h"
#include "game/player/PlayerManager.h"
#include "game/robots/RobotManager.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"

// With the front at z -10, an enemy at z -66, a share of 0.5 and a lead of 16, the offset of -28
// is cut to -16 and the focus lies at z -26. The height difference is dropped before the length is
// measured, so it does not use up the lead.
host::Vec3 BattleCamera::FocusPoint(host::Vec3 front, const host::Vec3* enemy) const {
    if (!enemy) return front;
    host::Vec3 toward = (*enemy - front) * enemyShare;
    toward.y = 0;
    const float length = toward.magnitude();
    if (length > maxLead && length > 0) toward = toward * (maxLead / length);
    return front + toward;
}

void BattleCamera::OnTick() {
    host::VirtualCamera* cam = battleCam.Get();
    const Game::Managers::PlayerManager* players = Game::Managers::PlayerManager::Instance.Get();
    host::GameObject* player = players ? players->player.Get() : nullptr;
    if (!cam || !player) return;
    host::GameObject& view = cam->gameObject();
    const bool on = view.activeSelf();
    const bool wanted = Wanted(player->transform().position().z, on);
    // Without a focus object, or once it is gone, the camera follows the player.
    host::GameObject* target = focus.Get() ? focus.Get() : player;
    if (cam->follow.Get() != target) cam->SetFollow(target);
    if (host::GameObject* f = focus.Get()) {
        // The front: the player, or a robot at war further south.
        host::Vec3 front = player->transform().position();
        if (const auto* robots = Game::Managers::RobotManager::Instance.Get())
            for (const host::Ref<host::GameObject>& r : robots->activeRobots)
                if (const host::GameObject* o = r.Get(); o && o->activeInHierarchy()) {
                    const host::Vec3 p = o->transform().position();
                    // South is smaller z. Robots still north of the line are ignored, however
                    // close they are to it.
                    if (p.z < lineZ && p.z < front.z) front = p;
                }
        host::Vec3 enemyAt;
        const host::Vec3* enemy = nullptr;
        if (const auto* humans = Game::Managers::HumanManager::Instance.Get())
            if (host::GameObject* e = Game::Helpers::Nearest(humans->HumanList, front).Get()) {
                enemyAt = e->transform().position();
                enemy = &enemyAt;
            }
        const host::Vec3 goal = FocusPoint(front, enemy);
        // Off, or just switched on: the focus jumps, so the blend goes straight to the fight.
        const float dt = host::World::Current().time().deltaTime;
        // The exponential makes the catch-up independent of the frame rate: at rate 3 and 1/60 s,
        // about 4.9% of the remaining way is covered per tick.
        const float k = !on || followRate <= 0 ? 1.0f : 1.0f - std::exp(-followRate * dt);
        const host::Vec3 at = f->transform().position();
        f->transform().SetPosition(at + (goal - at) * k);
    }
    // Switched last, so the focus is already in place when the camera comes on.
    if (wanted != on) view.SetActive(wanted);
}
