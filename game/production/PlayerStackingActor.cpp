/*
 * Drives the player from two sides: zone contacts start payments, pickups, buttons and doors,
 * while the tick probes the ground and then runs combat. A payment takes its cash at once and
 * lands after a wait; the tickets in steps_ tie the two halves together, so cash given back at the
 * level's end cannot land as well. Combat keeps a nearest enemy and its distance between ticks,
 * and turns the model and sets the animator flags from them. Die takes the player out of play and
 * Revive undoes that when the next level is built, using the health saved at begin.
 */
#include "game/production/PlayerStackingActor.h"

#include <algorithm>

#include "game/common/BulletShot.h"
#include "game/common/EnemyManager.h"
#include "game/common/FeelingManager.h"
#include "game/common/GymDemand.h"
#include "game/common/HumanManager.h"
#include "game/common/PayPad.h"
#include "game/common/RobotManager.h"
#include "game/common/StationButton.h"
#include "game/common/TimeManager.h"
#include "game/common/WarManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerControllerActor.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/CreatorZone.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "game/production/OpenDoorActor.h"
#include "host/camera/Camera.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/tween/Tween.h"
#include "host/tween/Tweens.h"
#include "host/ui/Canvas.h"
#include "shell/LevelActor.h"
#include "shell/LevelManager.h"
#include "shell/ShellEvents.h"
#include "shell/Sounds.h"
#include "shell/VibrationManager.h"

using Game::Managers::GameManagerPlus;
using Game::Managers::HumanManager;
using Game::Managers::PlayerManager;
using Game::Managers::ProductionLineManager;
using Game::Managers::TimeManager;
using Vantoro::Managers::LevelManager;
using Vantoro::Managers::VibrationManager;

namespace {
// Seconds from touching a drop to its cash being added; isCollected blocks other pickups for that
// time.
constexpr float kPickupTime = 0.2f;
// How long the dollar pop-up over the player stays.
constexpr float kDollarLifetime = 1.0f;

bool IsCreatorZone(const host::GameObject& o) {
    return o.CompareTag("HeadCreatorArea") || o.CompareTag("BodyCreatorArea") ||
           o.CompareTag("ArmCreatorArea") || o.CompareTag("LegCreatorArea");
}
}  // namespace

void PlayerStackingActor::MB_Listen(bool status) {
    if (!status) return;
    On<&PlayerStackingActor::OnLevelBuilt>(LevelManager::Instance, ShellEvents::InitLevel);
    On<&PlayerStackingActor::OnLevelFinished>(LevelManager::Instance, ShellEvents::FinishLevel);
}

// Both marks are normally cleared by timer callbacks, which do not run once their timers are
// stopped. Left set, they would block later payments and pickups.
void PlayerStackingActor::OnLevelBuilt(const host::Args&) {
    isBusy = false;
    isCollected = false;
    Revive();
}

// Clearing the list after the refund is what makes a late LandStep return false. With 7 cash and
// two steps of 1 in flight, the player ends on 9 and neither step can land.
void PlayerStackingActor::OnLevelFinished(const host::Args&) {
    PlayerManager* players = PlayerManager::Instance.Get();
    for (const StepInFlight& step : steps_)
        if (players) players->cashCount += step.amount;
    steps_.clear();
    isBusy = false;
}

PlayerStackingActor* PlayerStackingActor::Current() {
    const PlayerManager* players = PlayerManager::Instance.Get();
    const host::GameObject* player = players ? players->player.Get() : nullptr;
    return player ? player->GetComponent<PlayerStackingActor>() : nullptr;
}

// The caller must have lowered cashCount already, since the refund adds the amount back without
// checking. The counter is raised before use, so the first ticket is 1.
int32_t PlayerStackingActor::StartStep(int32_t amount) {
    steps_.push_back({++nextTicket_, amount});
    return nextTicket_;
}

// The entry is erased on landing, so a ticket is good for one landing and its cash is out of reach
// of the refund.
bool PlayerStackingActor::LandStep(int32_t ticket) {
    auto it = std::find_if(steps_.begin(), steps_.end(),
                           [ticket](const StepInFlight& s) { return s.ticket == ticket; });
    if (it == steps_.end()) return false;
    steps_.erase(it);
    return true;
}

// Puts this object where Current() looks for it; until then Current() cannot find this player.
void PlayerStackingActor::MB_Init() {
    if (PlayerManager* players = PlayerManager::Instance.Get()) players->player = gameObjectRef();
}

// The ray starts 3 units above the position, so ground level with the feet lies ahead of it. A
// miss leaves readyToWarPlayer as it was. The probe comes before CombatTick because the health
// restore there reads the flag.
void PlayerStackingActor::MB_Tick() {
    host::RaycastHit hit;
    if (host::Physics::Raycast(transform().position() + host::Vec3{0, 3, 0}, -transform().up(), hit,
                               host::Physics::kInfinity, static_cast<host::LayerMask>(groundLayer)))
        readyToWarPlayer = !hit.gameObject->CompareTag("InnerGround");
    CombatTick();
}

// Runs again for as long as a contact lasts, so Pay and Collect guard themselves with isBusy and
// isCollected instead of counting on a single call.
void PlayerStackingActor::OnZoneStay(host::Collider& other) {
    host::GameObject& o = other.gameObject();
    const ProductionLineManager* line = ProductionLineManager::Instance.Get();
    if (line) Pay<HeadCreatorAreaActor>(o, "HeadCreatorArea", line->HeadList);
    Collect(o);
    if (line) {
        Pay<BodyCreatorAreaActor>(o, "BodyCreatorArea", line->BodyList);
        Pay<ArmCreatorAreaActor>(o, "ArmCreatorArea", line->ArmList);
        Pay<LegCreatorAreaActor>(o, "LegCreatorArea", line->LegList);
    }
    if (o.CompareTag("Button"))
        if (StationButton* button = o.GetComponent<StationButton>()) button->Activate();
    if (o.CompareTag("Door"))
        if (OpenDoorActor* door = o.GetComponent<OpenDoorActor>()) door->Triggered();
}

// The unit leaves cashCount before the wait, not when it lands, so other code that reads the cash
// meanwhile cannot spend it twice. The ticket is opened right after, which leaves no moment where
// the unit is neither counted nor refundable.
template <class Zone>
void PlayerStackingActor::Pay(const host::GameObject& other, std::string_view tag,
                              const ProductionLineManager::ObjectList& parts) {
    if (!other.CompareTag(tag) || isBusy) return;
    Zone* zone = other.GetComponent<Zone>();
    PlayerManager* players = PlayerManager::Instance.Get();
    if (!zone || !players || !CreatorZone::TakesCash(*zone, players->cashCount, parts)) return;
    isBusy = true;
    --players->cashCount;
    const int32_t ticket = StartStep(1);
    const host::Ref<Zone> paid = zone;
    TimeManager::After(*this, CreatorZone::kPayDelay, [this, paid, ticket] {
        // Cleared before the ticket test, so a step that was refunded still frees the player to
        // pay.
        isBusy = false;
        if (!LandStep(ticket)) return;  // given back at the level's end
        // The zone may have gone with its level meanwhile; the player is free to pay again all the same.
        if (paid.alive()) {
            if (VibrationManager* haptics = VibrationManager::Instance.Get()) haptics->TriggerLightImpact();
            Sounds::Play(Sounds::Pay);
        }
        CreatorZone::Land(*this, paid, cash, transform().position());
    });
}

// The mark is set on the first touch and held until the timer completes, so a drop that stays in
// contact is not counted again. The cash is added at completion, not on touch.
void PlayerStackingActor::Collect(host::GameObject& drop) {
    if (!drop.CompareTag("Collectible") || isCollected) return;
    isCollected = true;
    if (VibrationManager* haptics = VibrationManager::Instance.Get()) haptics->TriggerSuccess();
    Sounds::Play(Sounds::Pickup);
    const host::Ref<host::GameObject> pickup = drop.ref();
    TimeManager::Timer(kPickupTime)
        .SetOwner(*this)
        .OnStart([pickup] {
            host::Tween::LocalRotate(pickup, host::Vec3(200, 200, 200), 1, host::RotateMode::Fast);
        })
        .OnUpdate([this, pickup] {
            // The jump is issued anew on each update, so the drop follows a moving player. It aims
            // 5 units under the position CombatTick last stored: a stored height of 6 gives a
            // target height of 1.
            const host::Vec3 target{currentPosPlayer.x, currentPosPlayer.y - 5, currentPosPlayer.z};
            host::Tween::Jump(pickup, target, 10, 1, 0.3f);
        })
        .OnComplete([this, pickup] {
            PlayerManager* players = PlayerManager::Instance.Get();
            if (players) players->cashCount += kPickupCash;
            isCollected = false;
            if (host::GameObject* d = pickup.Get()) d->SetActive(false);
            // The mark is cleared and the drop hidden before this return, so a missing manager
            // does not block later pickups.
            if (!players) return;
            Game::Managers::FeelingManager::Show(
                players->dollar, transform().position() + host::Vec3(0, 6, 0), kDollarLifetime);
            players->CashEffect();
        });
}

// Depends on the zone's child order: child 0 and child 2 are the two parts reset here, so
// reordering the zone's children changes what is animated.
void PlayerStackingActor::OnZoneExit(host::Collider& other) {
    const host::GameObject& zone = other.gameObject();
    if (!IsCreatorZone(zone)) return;
    // The frame and plate take their resting shapes back, as a pay pad's do.
    PayPad::Pulse(CreatorZone::Child(zone, 0), CreatorZone::Child(zone, 2), false);
}

// --- combat ---

namespace {
constexpr float kBarHidden = 0, kBgShown = 120, kBarShown = 155;
constexpr float kBulletLife = 2, kFlashLife = 1;
constexpr float kDeathWait = 1;

// The model is the first child by position. Aiming turns this child and leaves the player's own
// rotation alone. The result is null for a player without children, so callers must test it.
host::GameObject* Model(const host::GameObject& player) {
    return player.transform().childCount() > 0 ? &player.transform().GetChild(0)->gameObject() : nullptr;
}
}  // namespace

void PlayerStackingActor::FadeBar(float bgAlpha, float barAlpha, float duration) {
    if (host::Image* b = bg.Get())
        host::Tween::Fade(static_cast<host::Graphic&>(*b), &host::Graphic::color, bgAlpha, duration);
    if (host::Image* f = bar.Get())
        host::Tween::Fade(static_cast<host::Graphic&>(*f), &host::Graphic::color, barAlpha, duration);
}

// Saves the values later code returns to: defScale is where a hit's punch ends, and startHP_ is
// what Revive restores. Both have to be read before the first hit changes them.
void PlayerStackingActor::MB_Begin() {
    const host::Ref<host::GameObject> self = gameObjectRef();
    if (auto* war = Game::Managers::WarManager::Instance.Get()) war->WarList.push_back(self);
    readyToWarPlayer = false;
    timeReflectionAnimator = GetComponent<host::Animator>();
    if (auto* robots = Game::Managers::RobotManager::Instance.Get()) robots->activeRobots.push_back(self);
    if (host::Slider* slider = hpBar.Get()) {
        slider->SetMaxValue(playerHP);
        slider->SetValue(playerHP);
    }
    FadeBar(kBarHidden, kBarHidden, 5);
    defScale = transform().localScale();
    startHP_ = playerHP;
}

// The tag set by Die decides whether anything happens here, so a player who is still alive keeps
// the current health when a level is built.
void PlayerStackingActor::Revive() {
    if (!gameObject().CompareTag("DeadPlayer")) return;
    gameObject().SetTag("Player");
    playerHP = startHP_;
    closestEnemy = nullptr;
    enemyInSight = false;
    if (host::Slider* slider = hpBar.Get()) {
        slider->gameObject().SetActive(true);
        slider->SetValue(playerHP);
    }
    if (auto* controller = GetComponent<Game::Actors::Player::PlayerControllerActor>())
        controller->SetEnabled(true);
    if (host::Animator* a = GetComponent<host::Animator>()) a->SetEnabled(true);
    const host::Ref<host::GameObject> self = gameObjectRef();
    // Die removed the player from this list; the search keeps it from being entered twice if it is
    // still there.
    if (auto* war = Game::Managers::WarManager::Instance.Get())
        if (std::find(war->WarList.begin(), war->WarList.end(), self) == war->WarList.end())
            war->WarList.push_back(self);
}

// The order matters: health restore first, then animator flags from the distance of the previous
// tick, then a new target and distance, then the aim. While the player is dead or may not move,
// none of it runs and currentPosPlayer stays at its last value.
void PlayerStackingActor::CombatTick() {
    auto* controller = GetComponent<Game::Actors::Player::PlayerControllerActor>();
    if (playerHP <= 0 || !controller || !controller->canMove) return;
    const host::Input* input = host::Input::Current();
    // The hit of 50 goes through the tiers of DamageTaken, so at 4000 health it costs 1000.
    if (input && input->GetKeyDown("K")) TakeDamage(50);
    if (playerHP <= 0) return;  // just died: no health restore, no aim
    if (host::Slider* slider = hpBar.Get()) {
        // The bar's own canvas keeps the camera it is seen through; the scene is not searched.
        const host::Canvas* canvas = slider->GetComponent<host::Canvas>();
        if (const host::Camera* camera = canvas ? canvas->viewCamera() : host::Camera::main())
            slider->transform().LookAt(camera->transform().position());
    }
    // On the inner ground health jumps up in a single tick and only the bar takes time to follow:
    // 1000 becomes 4000 at once, while 4000 or more is left alone.
    if (!readyToWarPlayer && playerHP < kInnerGroundHP) {
        playerHP = kInnerGroundHP;
        HpBarGainEffect();
    }
    host::Animator* anim = GetComponent<host::Animator>();
    auto setBool = [anim](std::string_view name, bool value) {
        if (anim) anim->SetBool(name, value);
    };
    const bool held = input && input->GetPointer();
    const bool released = input && input->GetPointerUp();
    // A distance of exactly kSightDistance matches neither branch, so the flags then keep their
    // values.
    if (closestEnemyDistance < kSightDistance) {
        setBool("Run", false);
        setBool("Shoot", true);
        if (held) setBool("GunWalk", true);
        if (released) setBool("GunWalk", false);
    } else if (closestEnemyDistance > kSightDistance) {
        setBool("Shoot", false);
        const auto* rb = GetComponent<host::Rigidbody>();
        // Holding the pointer is not enough: the run animation waits until the body moves faster
        // than 0.5, so a player pushing against a wall does not run on the spot.
        if (held && rb && rb->velocity().magnitude() > 0.5f) setBool("Run", true);
        if (released) setBool("Run", false);
        setBool("GunWalk", false);
    }
    host::GameObject* model = Model(gameObject());
    const float dt = host::World::Current().time().deltaTime;
    // Without a target the model eases back to the facing of its parent. The cap keeps the
    // fraction at 1 on slow frames: a frame of 1/60 s covers 0.75 of the remaining turn, one of
    // 1/45 s or longer all of it.
    if (!enemyInSight && model && model->transform().localEulerAngles().y != 0)
        model->transform().SetLocalRotation(host::Quat::Slerp(
            model->transform().localRotation(), host::Quat::identity(), std::min(dt * 45, 1.0f)));
    FindNearestEnemy();
    // With no enemy found the old distance stays, and the check below has to deal with it.
    if (const host::GameObject* enemy = closestEnemy.Get())
        closestEnemyDistance = host::Distance(transform().position(), enemy->transform().position());
    const HumanManager* humans = HumanManager::Instance.Get();
    // The stored position freezes once the level is finished, and a pickup still in flight heads
    // for that spot.
    if (!humans || !humans->levelFinish) currentPosPlayer = transform().position();
    if (closestEnemyDistance < kSightDistance) {
        const host::GameObject* enemy = closestEnemy.Get();
        // A short distance without a target means the last enemy is gone, or none was found yet
        // and the distance is still its initial 0. Setting 500, well past kSightDistance, makes
        // the next tick take the out-of-sight branch.
        if (!enemy) {
            enemyInSight = false;
            closestEnemyDistance = 500;
            setBool("Shoot", false);
            return;
        }
        enemyInSight = true;
        const host::Vec3 dir = enemy->transform().position() - transform().position();
        // A zero vector has no direction to look in, so the turn is skipped when both stand on the
        // same point. This turn is in world space, unlike the local one above; a frame of 1/60 s
        // covers half of what remains.
        if (model && dir.sqrMagnitude() > 0)
            model->transform().SetRotation(host::Quat::Slerp(
                model->transform().rotation(), host::Quat::LookRotation(dir), std::min(dt * 30, 1.0f)));
    } else {
        enemyInSight = false;
    }
    if (closestEnemyDistance > kSightDistance) setBool("Shoot", false);
}

// The loss depends on the health before the hit, and outside the tiers the amount itself counts.
// Hits of 50 from 4000 health give 3000, 2500, 2000, 1500, 1250 and 1000, and from there on 50
// each.
float PlayerStackingActor::DamageTaken(float hp, float amount) {
    if (hp > 1000 && hp < 2000) return 250;
    if (hp >= 2000 && hp <= 3000) return 500;
    if (hp >= 4000) return 1000;
    return amount;
}

void PlayerStackingActor::TakeDamage(float amount) {
    playerHP -= DamageTaken(playerHP, amount);
    FadeBar(kBgShown, kBarShown, 3);
    HpBarLoseEffects();
    // Quick hits can overlap their punches, so the closing tween goes to the scale saved at begin
    // and not to the one found when the hit came.
    host::Tween::PunchScale(*this, {0.25f, 0.25f, 0.25f}, 0.2f, 10, 1)
        .SetEase(host::Ease::OutBack)
        .SetOwner(*this)
        .OnComplete([this] { host::Tween::Scale(*this, defScale, 0.05f); });
    if (playerHP <= 0) Die();
}

void PlayerStackingActor::HpBarLoseEffects() {
    if (host::Slider* slider = hpBar.Get()) {
        // The callbacks hold a reference and test it on each use, because the slider can go away
        // while the slide runs.
        const host::Ref<host::Slider> shown = hpBar;
        barSlide_.Kill();  // the newest slide owns the bar, so it ends on the health of now
        barSlide_ = host::Tween::To<float>([shown] { return shown.alive() ? shown.Get()->value : 0.0f; },
                                           [shown](float v) {
                                               if (host::Slider* s = shown.Get()) s->SetValue(v);
                                           },
                                           playerHP, 0.6f)
                        .SetEase(host::Ease::Linear)
                        .SetOwner(slider);
    }
    FadeBar(kBarHidden, kBarHidden, 5);
}

// Health must already hold its new value, as the slide takes it as its end point when it is made.
// Here the bar fades out when the slide completes, where the loss effect starts its fade at once.
void PlayerStackingActor::HpBarGainEffect() {
    FadeBar(kBgShown, kBarShown, 3);
    host::Slider* slider = hpBar.Get();
    if (playerHP <= 0 || !slider) return;
    const host::Ref<host::Slider> shown = hpBar;
    barSlide_.Kill();
    // The completion callback uses this actor, so the actor owns the tween, not the slider as in
    // the loss effect.
    barSlide_ = host::Tween::To<float>([shown] { return shown.alive() ? shown.Get()->value : 0.0f; },
                                       [shown](float v) {
                                           if (host::Slider* s = shown.Get()) s->SetValue(v);
                                       },
                                       playerHP, 5)
                    .SetEase(host::Ease::Linear)
                    .SetOwner(*this)
                    .OnComplete([this] { FadeBar(kBarHidden, kBarHidden, 5); });
}

// Without an enemy manager the target is cleared, which CombatTick and Shoot treat as having
// nobody to aim at.
void PlayerStackingActor::FindNearestEnemy() {
    const auto* enemies = Game::Managers::EnemyManager::Instance.Get();
    closestEnemy = enemies ? enemies->NearestEnemy(transform().position()) : nullptr;
}

// An event may still arrive from a clip that is blending out, so the flag is tested again before a
// shot is fired.
void PlayerStackingActor::OnAnimationEvent(std::string_view name) {
    const host::Animator* anim = GetComponent<host::Animator>();
    if (name == "Shoot" && anim && anim->GetBool("Shoot")) Shoot();
}

// A live target permits the shot but does not steer it. With no muzzle or no bullet template
// nothing is fired and no vibration is played.
void PlayerStackingActor::Shoot() {
    if (!closestEnemy.alive()) return;
    const host::GameObject* muzzle = bulletpoint.Get();
    const host::GameObject* shape = bullet.Get();
    const host::GameObject* model = Model(gameObject());
    if (!muzzle || !shape) return;
    // The shot leaves along the model's facing, which turns towards the enemy.
    BulletShot{.shape = *shape,
               .muzzle = muzzle->transform(),
               .direction = (model ? model->transform() : transform()).forward(),
               .impulse = shootForce,
               .damage = damage,
               .life = kBulletLife,
               .parent = GameManagerPlus::CurrentLevelRoot(),
               .flash = &Game::Managers::FeelingManager::muzzleFlash,
               .flashLife = kFlashLife,
               .type = BulletType::Player}
        .Fire();
    if (VibrationManager* haptics = VibrationManager::Instance.Get()) haptics->TriggerLightImpact();
}

// Works in two stages: control, targeting and movement stop at once, and the level is failed after
// kDeathWait, which leaves time for the death animation. The tag set first is the one Revive looks
// for.
void PlayerStackingActor::Die() {
    gameObject().SetTag("DeadPlayer");
    if (host::Slider* slider = hpBar.Get()) slider->gameObject().SetActive(false);
    if (auto* controller = GetComponent<Game::Actors::Player::PlayerControllerActor>())
        controller->SetEnabled(false);
    if (HumanManager* humans = HumanManager::Instance.Get()) humans->levelFinish = true;
    host::Animator* anim = GetComponent<host::Animator>();
    if (anim) anim->SetBool("Shoot", false);
    if (host::Animator* reflection = timeReflectionAnimator.Get())
        reflection->SetBool("playergunidle", false);
    if (anim) anim->SetTrigger("die");
    const host::Ref<host::GameObject> self = gameObjectRef();
    // With the entry gone, code that picks targets from this list no longer finds the dead player;
    // Revive enters it again.
    if (auto* war = Game::Managers::WarManager::Instance.Get())
        war->WarList.erase(std::remove(war->WarList.begin(), war->WarList.end(), self), war->WarList.end());
    if (HumanManager* humans = HumanManager::Instance.Get()) humans->stopController = true;
    gun = false;
    readyToWarPlayer = false;
    TimeManager::After(*this, kDeathWait, [this] {
        // Waiting payments stop with the tweens, but their entries stay in steps_, so
        // OnLevelFinished can still give the cash back.
        host::Tweens::KillAll();
        if (const auto* levels = Vantoro::Managers::LevelManager::Instance.Get())
            if (auto* level = levels->levelActor.Get()) level->FinishLevel(false, 0.2f);
        // Switched off only after the wait, since a disabled animator would not play the death
        // triggered above. Revive switches it on again.
        if (host::Animator* a = GetComponent<host::Animator>()) a->SetEnabled(false);
        GymDemand::CloseQueues();
        if (auto* plus = GameManagerPlus::Instance.Get()) plus->ResetGame();
    });
    // A body keeps its momentum when its controller is disabled, so without this the dead player
    // would slide on.
    if (auto* rb = GetComponent<host::Rigidbody>()) rb->SetVelocity(host::Vec3::zero());
}
