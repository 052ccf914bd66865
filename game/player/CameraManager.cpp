/*
 * Points the virtual cameras at places in the current level and plays timed tours by switching
 * camera objects on and off. Each tour switches its first camera on at once and leaves the rest to
 * a TimeManager::Steps chain owned by this manager, so the later steps depend on that chain
 * staying alive. Tours that lock the player do so before the chain starts and unlock in its last
 * step. CameraReset has to run before a tour for its cameras to have targets in the current level.
 */
#include "game/player/CameraManager.h"

#include <memory>

#include "game/common/PanTarget.h"
#include "game/common/TimeManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerControllerActor.h"
#include "game/player/PlayerManager.h"
#include "host/anim/Animator.h"
#include "host/core/GameObject.h"
#include "host/physics/Rigidbody.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tween.h"

namespace Game::Managers {

using Actors::Player::PlayerControllerActor;

namespace {

// The tours' waits: a tutorial shot, the second tutorial's shots and the helper's entrance during
// the first of them, and the rest after a tour before the player may move.
constexpr float kTutorialShot = 4.0f;
constexpr float kTour2Shot = 3.0f;
constexpr float kHelperPopIn = 1.5f;
// The wait adds to the one before it, so the pad is due 1.53 s into the tour. At 60 frames per
// second that is two frames after the helper.
constexpr float kPadPopIn = 0.03f;
constexpr float kFreeAfterTour = 1.0f;

host::GameObject* PlayerObject() {
    const PlayerManager* players = PlayerManager::Instance.Get();
    return players ? players->player.Get() : nullptr;
}

// A null target is passed on, so a place the level lacks replaces the camera's earlier target
// rather than leaving it.
void Aim(const host::Ref<host::VirtualCamera>& camera, host::GameObject* target) {
    if (host::VirtualCamera* c = camera.Get()) c->SetFollow(target);
}

// The object of a component of any subsystem (only its handle is needed).
template <class T>
host::GameObject* ObjectOf(const host::Ref<T>& component) {
    const host::Component* c = host::ComponentOf(component);
    return c ? &c->gameObject() : nullptr;
}

// The pan point of a station area's holder (robots/, battle/), none without one.
template <class T>
host::GameObject* PanPointOf(const host::Ref<T>& holder) {
    // The cast yields null both for an empty holder and for a component that is not a PanTarget.
    const auto* target = dynamic_cast<const PanTarget*>(host::ComponentOf(holder));
    return target ? target->PanPoint().Get() : nullptr;
}

}  // namespace

void CameraManager::MB_Begin() {
    TimeManager::After(*this, 0.1f, [this] { CameraReset(); });
}

// The targets are looked up once, here, so a change of level needs another call. Without a level
// only cineCam is aimed and the others keep what they had.
void CameraManager::CameraReset() {
    Aim(cineCam, PlayerObject());
    const LevelSpecial* level = GameManagerPlus::CurrentLevel();
    if (!level) return;
    Aim(gymAreaCam, PanPointOf(level->gymHolder));
    Aim(shootingAreaCam, PanPointOf(level->polygonHolder));
    Aim(helperCam, ObjectOf(level->helper));
    Aim(attackFieldCam, PanPointOf(level->attackFieldHolder));
    Aim(trainButtonCam, level->trainButton.Get());
    Aim(polygonButtonCam, level->shootButton.Get());
    Aim(attackFieldButtonCam, level->attackButton.Get());
    Aim(upgradePolygonButtonCam, level->polygonUpgradeZone.Get());
    Aim(upgradeGymButtonCam, level->gymUpgradeZone.Get());
    Aim(upgradeAttackFieldButtonCam, level->attackFieldUpgradeZone.Get());
}

// Without `halt` the rigidbody keeps its velocity. Animator, controller and body are each
// optional.
void CameraManager::StopPlayer(bool halt) {
    host::GameObject* player = PlayerObject();
    if (!player) return;
    if (auto* anim = player->GetComponent<host::Animator>()) anim->SetBool("Run", false);
    if (auto* controller = player->GetComponent<PlayerControllerActor>()) controller->canMove = false;
    if (!halt) return;
    if (auto* rb = player->GetComponent<host::Rigidbody>()) rb->SetVelocity(host::Vec3::zero());
}

// Looks the player up afresh when the step runs, so the callbacks need not hold a pointer across
// the wait. canMove is a plain flag, not a count: one call undoes any number of StopPlayer calls.
void CameraManager::FreePlayer() {
    if (host::GameObject* player = PlayerObject())
        if (auto* controller = player->GetComponent<PlayerControllerActor>()) controller->canMove = true;
}

void CameraManager::Switch(const host::Ref<host::VirtualCamera>& camera, bool on) {
    if (host::VirtualCamera* c = camera.Get()) c->gameObject().SetActive(on);
}

// Touches only the cameras: pending steps and the player's canMove stay as they are. cineCam is
// left out because it is the view to fall back to.
void CameraManager::EndTours() {
    for (const host::Ref<host::VirtualCamera>* camera :
         {&gymAreaCam, &shootingAreaCam, &helperCam, &attackFieldCam, &trainButtonCam, &polygonButtonCam,
          &attackFieldButtonCam, &upgradePolygonButtonCam, &upgradeGymButtonCam,
          &upgradeAttackFieldButtonCam})
        Switch(*camera, false);
}

// For example, UpgradePan(0, 2) shows the gym until 2 s and frees the player at 3 s, while
// UpgradePan(2, 2) shows the helper for 2 s and never locks the player.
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
            // Leaves before anything is locked or switched, so an unknown value has no effect.
            return;
    }
    if (locks) StopPlayer(true);
    Switch(camera, true);
    // The callback captures its own copy of the reference, since the local is gone when the step
    // runs.
    const host::Sequence tour = TimeManager::Steps(*this).AppendInterval(duration).AppendCallback(
        [camera] { Switch(camera, false); });
    // Appending through `tour` extends the same chain, so this second is counted from the moment
    // the camera goes off.
    if (locks) tour.AppendInterval(kFreeAfterTour).AppendCallback([] { FreePlayer(); });
}

// The order of this array gives `which` its meaning: the gym upgrade zone comes before the polygon
// one, unlike in the field list.
void CameraManager::TutorialPan(int which) {
    const host::Ref<host::VirtualCamera>* cameras[] = {
        &trainButtonCam,      &polygonButtonCam,        &attackFieldButtonCam,
        &upgradeGymButtonCam, &upgradePolygonButtonCam, &upgradeAttackFieldButtonCam};
    // Must come before the array is indexed.
    if (which < 0 || which > 5) return;
    const host::Ref<host::VirtualCamera> camera = *cameras[which];
    // Not halted: the player is locked for 5 s in all, but its velocity is not zeroed.
    StopPlayer(false);
    Switch(camera, true);
    TimeManager::Steps(*this)
        .AppendInterval(kTutorialShot)
        .AppendCallback([camera] { Switch(camera, false); })
        .AppendInterval(kFreeAfterTour)
        .AppendCallback([] { FreePlayer(); });
}

// The helper is shown from 0 to 3 s, the gym zone to 6 s, the polygon zone to 9 s and the attack
// field zone to 12 s.
void CameraManager::CameraPanTutorial2() {
    StopPlayer(true);
    Switch(helperCam, true);
    // The tour: each camera in turn for a shot's time, then the player walks again.
    using Camera = host::Ref<host::VirtualCamera> CameraManager::*;
    // Builds the step that passes the view from one camera to the next. It keeps member pointers,
    // so the camera references are read when the step runs, not when the tour is set up.
    const auto cut = [this](Camera from, Camera to) {
        return [this, from, to] {
            Switch(this->*from, false);
            Switch(this->*to, true);
        };
    };
    TimeManager::Steps(*this)
        .AppendInterval(kTour2Shot)
        .AppendCallback(cut(&CameraManager::helperCam, &CameraManager::upgradeGymButtonCam))
        .AppendInterval(kTour2Shot)
        .AppendCallback(cut(&CameraManager::upgradeGymButtonCam, &CameraManager::upgradePolygonButtonCam))
        .AppendInterval(kTour2Shot)
        .AppendCallback(
            cut(&CameraManager::upgradePolygonButtonCam, &CameraManager::upgradeAttackFieldButtonCam))
        .AppendInterval(kTour2Shot)
        .AppendCallback([this] {
            Switch(upgradeAttackFieldButtonCam, false);
            // Free as soon as the last camera is off, without the extra second of the other tours.
            FreePlayer();
        });
    // Meanwhile, halfway through the helper's shot, the helper pops in and its pad right after.
    const auto pad = std::make_shared<host::Ref<host::GameObject>>();
    // A second chain beside the first, so the entrance does not shift the camera times. The shared
    // pointer carries the pad from the first step to the second, after this function has returned.
    TimeManager::Steps(*this)
        .AppendInterval(kHelperPopIn)
        .AppendCallback([this, pad] { *pad = PopInHelper(); })
        .AppendInterval(kPadPopIn)
        .AppendCallback([this, pad] { PopInPad(pad->Get()); });
}

host::Ref<host::GameObject> CameraManager::PopInHelper() {
    const LevelSpecial* level = GameManagerPlus::CurrentLevel();
    if (!level) return {};
    // The arrow appears even when the level has no helper.
    if (host::GameObject* arrow = level->arrowHelperZone.Get()) arrow->SetActive(true);
    host::GameObject* helper = ObjectOf(level->helper);
    if (!helper) return {};
    host::GameObject& worker = *helper;
    worker.SetActive(true);
    // Scaled to zero in the same call that activates it, so the helper grows from nothing instead
    // of showing at full size first. OutBack overshoots the final scale a little before settling.
    worker.transform().SetLocalScale(host::Vec3::zero());
    host::Tween::Scale(worker, 5.0f, 0.2f).SetEase(host::Ease::OutBack).SetOwner(*this);
    // A helper without a parent gives an empty reference, and PopInPad then does nothing.
    return worker.parent() && !worker.parent()->children().empty() ? worker.parent()->children()[0]->ref()
                                                                   : host::Ref<host::GameObject>();
}

void CameraManager::PopInPad(host::GameObject* pad) {
    // Null when PopInHelper found no pad, or when the pad was destroyed during the short wait.
    if (!pad) return;
    pad->SetActive(true);
    pad->transform().SetLocalScale(host::Vec3::zero());
    host::Tween::Scale(*pad, host::Vec3(4, 0.3f, 4), 0.2f).SetEase(host::Ease::OutBack).SetOwner(*this);
}

}  // namespace Game::Managers
