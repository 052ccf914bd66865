/*
 * Runs the station buttons that send waiting robots on to the gym, the polygon or the war. Each
 * tick colours the button by Lit, while a press goes through Activate, which asks the stricter
 * CanFire and then calls Triggered. Triggered lowers the cap, and only when that movement ends is
 * the event published with the first robot of the matching queue. isBusy spans that time and
 * blocks a second release. In the tutorial level the same presses also move the arrows and the
 * camera on.
 */
#include "game/robots/ButtonSpecial.h"

#include "game/common/CustomManagerEvents.h"
#include "game/common/HelperWorker.h"

#include "game/common/RobotManager.h"
#include "game/common/TimeManager.h"
#include "game/player/CameraManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/robots/GymManager.h"
#include "game/robots/LimitManager.h"
#include "game/robots/RobotActor.h"
#include "game/robots/TrainingManager.h"
#include "host/tween/Tween.h"
#include "shell/Sounds.h"

using Game::Managers::CameraManager;
using Game::Managers::GameManagerPlus;
using Game::Managers::GymManager;
using Game::Managers::LimitManager;
using Game::Managers::RobotManager;
using Game::Managers::TimeManager;
using Game::Managers::TrainingManager;

namespace {
constexpr host::Color kWhite{1, 1, 1, 1};
constexpr host::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr float kHelperThinkDelay = 3;

// A destroyed robot or an object without a RobotActor counts as not arrived, so a dead entry in
// the checked position blocks the button and does not crash it.
bool HasArrived(const host::Ref<host::GameObject>& robot) {
    const host::GameObject* o = robot.Get();
    const RobotActor* actor = o ? o->GetComponent<RobotActor>() : nullptr;
    return actor && actor->Reached();
}

// A missing manager passes null and counts as zero. For the gym that means an empty station, but
// for the polygon it means no free shooting place, so that button cannot fire without its manager.
size_t Count(const std::vector<host::Ref<host::GameObject>>* list) {
    return list ? list->size() : 0;
}

void Show(const host::Ref<host::GameObject>& o, bool on) {
    if (host::GameObject* g = o.Get()) g->SetActive(on);
}
}  // namespace

// A null result means that the cap for this type is not set or is gone. The callers treat such a
// button as dead: it is not coloured and does not release anything.
host::MeshRenderer* ButtonSpecial::MainCap() const {
    switch (buttonType) {
        case ButtonType::Gym:
            return mainButtonGym.Get();
        case ButtonType::Polygon:
            return mainButtonPolygon.Get();
        case ButtonType::Action:
            return mainButtonAction.Get();
    }
    return nullptr;
}

host::MeshRenderer* ButtonSpecial::Holder() const {
    switch (buttonType) {
        case ButtonType::Gym:
            return holderButtonGym.Get();
        case ButtonType::Polygon:
            return holderButtonPolygon.Get();
        case ButtonType::Action:
            return holderButtonAction.Get();
    }
    return nullptr;
}

// Without the robot or limit manager nothing fires. The list sizes are cast to int up front so
// they can be compared with the limits without mixing signed and unsigned values.
bool ButtonSpecial::CanFire() const {
    if (isBusy) return false;
    const RobotManager* robots = RobotManager::Instance.Get();
    const LimitManager* limits = LimitManager::Instance.Get();
    if (!robots || !limits) return false;
    const GymManager* gym = GymManager::Instance.Get();
    const TrainingManager* training = TrainingManager::Instance.Get();
    const auto atGym = static_cast<int>(Count(gym ? &gym->GymList : nullptr));
    const auto atPolygon = static_cast<int>(Count(training ? &training->TrainingList : nullptr));
    const auto freeShooting = static_cast<int>(Count(training ? &training->TrainingPosList : nullptr));
    const auto polygonWaiting = static_cast<int>(robots->robotQueuePolygonList.size());
    const auto warWaiting = static_cast<int>(robots->robotQueueWarList.size());
    switch (buttonType) {
        case ButtonType::Gym:
            return !robots->robotQueueGymList.empty() && atGym < limits->gymmingLimit &&
                   atGym + polygonWaiting != limits->polygonWaitingLimit &&
                   HasArrived(robots->robotQueueGymList.front());
        case ButtonType::Polygon:
            // Robots still training count against the war queue along with those already waiting.
            // With a limit of 3, one training and one waiting give 2 and the button fires; one
            // more of either gives 3 and it does not.
            return !robots->robotQueuePolygonList.empty() && freeShooting >= 1 &&
                   freeShooting <= limits->polygonningLimit &&
                   atPolygon + warWaiting < limits->warWaitingLimit &&
                   HasArrived(robots->robotQueuePolygonList.front());
        case ButtonType::Action:
            // Here the last robot of the queue must have arrived, not the first as at the other
            // two stations, so the button waits until the newest one is in place.
            return !robots->robotQueueWarList.empty() && HasArrived(robots->robotQueueWarList.back());
    }
    return false;
}

// This is looser than CanFire: for gym and polygon it neither asks whether the robot has arrived
// nor adds up training and waiting robots. With a war limit of 3, one training and two waiting, 2
// < 3 lights the button while 1 + 2 = 3 keeps it from firing.
bool ButtonSpecial::Lit() const {
    if (isBusy) return false;
    const RobotManager* robots = RobotManager::Instance.Get();
    const LimitManager* limits = LimitManager::Instance.Get();
    if (!robots || !limits) return false;
    const GymManager* gym = GymManager::Instance.Get();
    const TrainingManager* training = TrainingManager::Instance.Get();
    switch (buttonType) {
        case ButtonType::Gym:
            return !robots->robotQueueGymList.empty() &&
                   static_cast<int>(Count(gym ? &gym->GymList : nullptr)) < limits->gymmingLimit &&
                   static_cast<int>(robots->robotQueuePolygonList.size()) < limits->polygonWaitingLimit;
        case ButtonType::Polygon:
            return !robots->robotQueuePolygonList.empty() &&
                   static_cast<int>(Count(training ? &training->TrainingList : nullptr)) <
                       limits->polygonningLimit &&
                   static_cast<int>(robots->robotQueueWarList.size()) < limits->warWaitingLimit;
        case ButtonType::Action:
            return !robots->robotQueueWarList.empty() && HasArrived(robots->robotQueueWarList.back());
    }
    return false;
}

void ButtonSpecial::MB_Tick() {
    host::MeshRenderer* cap = MainCap();
    if (!cap) return;
    const host::Color want = Lit() ? kWhite : kGrey;
    const host::Color have = cap->material().color;
    const float dr = have.r - want.r, dg = have.g - want.g, db = have.b - want.b, da = have.a - want.a;
    // The squared distance is compared with 1e-10, a colour difference of 0.00001, so the
    // materials are written only on a change. Only the cap is compared; the frame is written
    // together with it and not checked on its own.
    if (dr * dr + dg * dg + db * db + da * da < 1e-10f) return;
    cap->material().color = want;
    if (host::MeshRenderer* frame = Holder()) frame->material().color = want;
}

// At the gym and the polygon the tutorial arrows move on with each press, even one that releases
// nothing. At the action button arrow, canPass and the helper's next job all depend on a release.
void ButtonSpecial::Activate() {
    if (!isActiveAndEnabled()) return;
    LevelSpecial* level = GameManagerPlus::CurrentLevel();
    const bool tutorial = level && level->tutorialLevel;
    switch (buttonType) {
        case ButtonType::Gym:
            if (CanFire()) Triggered();
            if (tutorial) {
                Show(level->tutorialArrowGymButton, false);
                Show(level->tutorialArrowPolygonButton, true);
            }
            break;
        case ButtonType::Polygon:
            if (CanFire()) Triggered();
            if (tutorial) {
                Show(level->tutorialArrowPolygonButton, false);
                Show(level->tutorialArrowActionButton, true);
            }
            break;
        case ButtonType::Action:
            if (CanFire()) {
                Triggered();
                if (tutorial) {
                    Show(level->tutorialArrowActionButton, false);
                    Show(level->tutorialArrowGoToAction, true);
                    // This is set at the press itself, since Triggered only starts the movement
                    // and returns before the robot is sent.
                    level->canPass = true;
                }
                // The helper worker picks its next job 3 s after each release.
                TimeManager::After(*this, kHelperThinkDelay, [] {
                    // The level is looked up again when the delay ends, because another may be
                    // current by then; the level pointer from the press is deliberately not
                    // captured.
                    const LevelSpecial* l = GameManagerPlus::CurrentLevel();
                    host::Component* helper = l ? host::ComponentOf(l->helper) : nullptr;
                    if (auto* worker = dynamic_cast<HelperWorker*>(helper)) worker->ThinkIfWorking();
                });
            }
            break;
    }
}

// Without a cap there is no movement to wait for, so it returns before isBusy is set and no event
// is sent.
void ButtonSpecial::Triggered() {
    host::MeshRenderer* cap = MainCap();
    if (!cap) return;
    isBusy = true;
    // The queue is read when the cap is down, 0.25 s after the press, so the robot sent is
    // whichever is first at that moment.
    host::Tween::LocalMove(*cap, kCapDown, 0.25f).SetOwner(*this).OnComplete([this] {
        RobotManager* robots = RobotManager::Instance.Get();
        const std::vector<host::Ref<host::GameObject>>* list = nullptr;
        const char* event = nullptr;
        switch (buttonType) {
            case ButtonType::Gym:
                list = robots ? &robots->robotQueueGymList : nullptr;
                event = CustomManagerEvents::OnGoToGym;
                break;
            case ButtonType::Polygon:
                list = robots ? &robots->robotQueuePolygonList : nullptr;
                event = CustomManagerEvents::OnGoToPolygon;
                break;
            case ButtonType::Action:
                list = robots ? &robots->robotQueueWarList : nullptr;
                event = CustomManagerEvents::OnGoToWar;
                break;
        }
        // If the queue has emptied in the meantime no event goes out, but the sound, the effect
        // and the cap's return still follow.
        if (list && !list->empty()) Push(event, list->front());
        Sounds::Play(Sounds::StationButton);
        if (host::ParticleSystem* nova = buttonNova.Get()) nova->Play();
        if (host::MeshRenderer* c = MainCap()) host::Tween::LocalMove(*c, kCapUp, 0.25f);
        // The button is free as soon as the cap starts to rise, not when it is back up, so the
        // next press can come 0.25 s after the last.
        isBusy = false;
        const LevelSpecial* level = GameManagerPlus::CurrentLevel();
        if (level && level->tutorialLevel) {
            CameraManager* cameras = CameraManager::Instance.Get();
            // The camera moves only after a press that fired and finished, unlike the arrows. The
            // action button has no pan of its own.
            if (cameras && buttonType == ButtonType::Gym) cameras->TutorialPan(1);
            if (cameras && buttonType == ButtonType::Polygon) cameras->TutorialPan(2);
        }
    });
}
