#include "game/player/CameraManager.h"

#include "game/battle/AttackFieldHolder.h"
#include "game/common/TimeManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerControllerActor.h"
#include "game/player/PlayerManager.h"
#include "game/robots/GymHolder.h"
#include "game/robots/PolygonHolder.h"
#include "game/upgrades/HelperSpecial.h"
#include "host/anim/Animator.h"
#include "host/core/GameObject.h"
#include "host/physics/Rigidbody.h"
#include "host/tween/Tween.h"

namespace Game::Managers {

using Actors::Player::PlayerControllerActor;

namespace {

host::GameObject* PlayerObject() {
    const PlayerManager* players = PlayerManager::Instance.Get();
    return players ? players->player.Get() : nullptr;
}

void Aim(const host::Ref<host::VirtualCamera>& camera, host::GameObject* target) {
    if (host::VirtualCamera* c = camera.Get()) c->SetFollow(target);
}

template <class T>
host::GameObject* ObjectOf(const host::Ref<T>& component) {
    T* c = component.Get();
    return c ? &c->gameObject() : nullptr;
}

}  // namespace

void CameraManager::MB_Begin() {
    TimeManager::After(*this, 0.1f, [this] { CameraReset(); });
}

void CameraManager::CameraReset() {
    Aim(cineCam, PlayerObject());
    const LevelSpecial* level = GameManagerPlus::CurrentLevel();
    if (!level) return;
    const GymHolder* gym = level->gymHolder.Get();
    const PolygonHolder* polygon = level->polygonHolder.Get();
    const AttackFieldHolder* field = level->attackFieldHolder.Get();
    Aim(gymAreaCam, gym ? gym->gymPanPos.Get() : nullptr);
    Aim(shootingAreaCam, polygon ? polygon->polygonPanPos.Get() : nullptr);
    Aim(helperCam, ObjectOf(level->helper));
    Aim(attackFieldCam, field ? field->attackFieldPanPos.Get() : nullptr);
    Aim(trainButtonCam, level->trainButton.Get());
    Aim(polygonButtonCam, level->shootButton.Get());
    Aim(attackFieldButtonCam, level->attackButton.Get());
    Aim(upgradePolygonButtonCam, level->polygonUpgradeZone.Get());
    Aim(upgradeGymButtonCam, level->gymUpgradeZone.Get());
    Aim(upgradeAttackFieldButtonCam, level->attackFieldUpgradeZone.Get());
}

void CameraManager::StopPlayer(bool halt) {
    host::GameObject* player = PlayerObject();
    if (!player) return;
    if (auto* anim = player->GetComponent<host::Animator>()) anim->SetBool("Run", false);
    if (auto* controller = player->GetComponent<PlayerControllerActor>()) controller->canMove = false;
    if (!halt) return;
    if (auto* rb = player->GetComponent<host::Rigidbody>()) rb->SetVelocity(host::Vec3::zero());
}

void CameraManager::FreePlayer() {
    if (host::GameObject* player = PlayerObject())
        if (auto* controller = player->GetComponent<PlayerControllerActor>()) controller->canMove = true;
}

void CameraManager::Switch(const host::Ref<host::VirtualCamera>& camera, bool on) {
    if (host::VirtualCamera* c = camera.Get()) c->gameObject().SetActive(on);
}

void CameraManager::EndTours() {
    for (const host::Ref<host::VirtualCamera>* camera :
         {&gymAreaCam, &shootingAreaCam, &helperCam, &attackFieldCam, &trainButtonCam, &polygonButtonCam,
          &attackFieldButtonCam, &upgradePolygonButtonCam, &upgradeGymButtonCam,
          &upgradeAttackFieldButtonCam})
        Switch(*camera, false);
}

void CameraManager::UpgradePan(int gymPolyHelperAttack, float duration) {
    host::Ref<host::VirtualCamera> camera;
    bool locks = false;
    switch (gymPolyHelperAttack) {
        case 0:
            camera = gymAreaCam;
            locks = true;
            break;
        case 1:
            camera = shootingAreaCam;
            locks = true;
            break;
        case 2:
            camera = helperCam;
            break;
        case 3:
            camera = attackFieldCam;
            break;
        default:
            return;
    }
    if (locks) StopPlayer(true);
    Switch(camera, true);
    TimeManager::After(*this, duration, [this, camera, locks] {
        Switch(camera, false);
        if (locks) TimeManager::After(*this, 1.0f, [] { FreePlayer(); });
    });
}

void CameraManager::TutorialPan(int which) {
    const host::Ref<host::VirtualCamera>* cameras[] = {
        &trainButtonCam,      &polygonButtonCam,        &attackFieldButtonCam,
        &upgradeGymButtonCam, &upgradePolygonButtonCam, &upgradeAttackFieldButtonCam};
    if (which < 0 || which > 5) return;
    const host::Ref<host::VirtualCamera> camera = *cameras[which];
    StopPlayer(false);
    Switch(camera, true);
    TimeManager::After(*this, 4.0f, [this, camera] {
        Switch(camera, false);
        TimeManager::After(*this, 1.0f, [] { FreePlayer(); });
    });
}

void CameraManager::CameraPanTutorial2() {
    StopPlayer(true);
    Switch(helperCam, true);
    TimeManager::After(*this, 3.0f, [this] {
        Switch(helperCam, false);
        Switch(upgradeGymButtonCam, true);
        TimeManager::After(*this, 3.0f, [this] {
            Switch(upgradeGymButtonCam, false);
            Switch(upgradePolygonButtonCam, true);
            TimeManager::After(*this, 3.0f, [this] {
                Switch(upgradePolygonButtonCam, false);
                Switch(upgradeAttackFieldButtonCam, true);
                TimeManager::After(*this, 3.0f, [this] {
                    Switch(upgradeAttackFieldButtonCam, false);
                    FreePlayer();
                });
            });
        });
    });
    TimeManager::After(*this, 1.5f, [this] {
        const LevelSpecial* level = GameManagerPlus::CurrentLevel();
        if (!level) return;
        if (host::GameObject* arrow = level->arrowHelperZone.Get()) arrow->SetActive(true);
        const HelperSpecial* helper = level->helper.Get();
        if (!helper) return;
        host::GameObject& worker = helper->gameObject();
        worker.SetActive(true);
        worker.transform().SetLocalScale(host::Vec3::zero());
        host::Tween::Scale(worker, 5.0f, 0.2f).SetEase(host::Ease::OutBack).SetOwner(*this);
        const host::Ref<host::GameObject> pad = worker.parent() && !worker.parent()->children().empty()
                                                    ? worker.parent()->children()[0]->ref()
                                                    : host::Ref<host::GameObject>();
        TimeManager::After(*this, 0.03f, [this, pad] {
            host::GameObject* first = pad.Get();
            if (!first) return;
            first->SetActive(true);
            first->transform().SetLocalScale(host::Vec3::zero());
            host::Tween::Scale(*first, host::Vec3(4, 0.3f, 4), 0.2f)
                .SetEase(host::Ease::OutBack)
                .SetOwner(*this);
        });
    });
}

}  // namespace Game::Managers
