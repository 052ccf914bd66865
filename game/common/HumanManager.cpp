/*
 * Clears the battle's freeze flags when a shell button event arrives, prunes the soldier list each
 * tick and animates dropped cash. The three button events share one handler, so each of them
 * resumes the battle in the same way.
 */
#include "game/common/HumanManager.h"

#include "host/core/World.h"
#include "host/tween/Tween.h"
#include "shell/GameManager.h"
#include "shell/ShellEvents.h"

namespace Game::Managers {

void HumanManager::MB_Listen(bool status) {
    if (!status) return;
    using Vantoro::Managers::GameManager;
    On<&HumanManager::Resume>(GameManager::Instance, ShellEvents::BtnClick_Play);
    On<&HumanManager::Resume>(GameManager::Instance, ShellEvents::BtnClick_Continue);
    On<&HumanManager::Resume>(GameManager::Instance, ShellEvents::BtnClick_Retry);
}

void HumanManager::Resume(const host::Args&) {
    levelFinish = false;
    stopController = false;
}

void HumanManager::MB_Tick() {
    if (!HumanList.empty()) host::Prune(HumanList);
}

void HumanManager::DropCash(host::GameObject& cash, const host::Ref<host::GameObject>& landing) {
    host::Tween::Scale(cash, host::Vec3{4, 9, 4}, 0.1f).SetEase(host::Ease::OutBack);
    const float yaw = static_cast<float>(host::World::Current().random().Range(0, 360));
    host::Tween::LocalRotate(cash, {0, yaw, 0}, 0.3f, host::RotateMode::FastBeyond360);
    // With the landing gone, the cash still grows and spins where it is; only the jump and the pop
    // are left out.
    const host::GameObject* where = landing.Get();
    if (!where) return;
    // The callback keeps a reference it can test, because the cash may be destroyed during the 0.3
    // second jump.
    const host::Ref<host::GameObject> drop = cash.ref();
    host::Tween::Jump(cash, where->transform().position(), 6, 1, 0.3f).OnComplete([drop] {
        if (drop.alive()) host::Tween::PunchScale(drop, {2, 2, 2}, 0.2f, 10, 1);
    });
}

}  // namespace Game::Managers
