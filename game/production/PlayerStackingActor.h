// The player's actions in the level: paying creator zones one cash unit at a time, picking up
// cash drops, pressing station buttons and opening doors it stands in; and the player's health,
// aiming at the nearest enemy and shooting. Sits on the player's scene object.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/Actor.h"
#include "game/common/ProductionLineManager.h"
#include "game/player/PlayerManager.h"
#include "host/anim/Animator.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Value.h"
#include "host/physics/Collider.h"
#include "host/scene/Asset.h"
#include "host/tween/Tween.h"
#include "host/ui/Image.h"
#include "host/ui/Slider.h"

class PlayerStackingActor : public Vantoro::ManagerFramework::Actor<Game::Managers::PlayerManager> {
public:
    host::Ref<host::GameObject> closestEnemy;
    float closestEnemyDistance = 0;
    int32_t counter = 0;
    float playerHP = 1000;
    // The cash bundle that flies into a zone on each payment.
    host::TemplateRef cash;
    // A payment is in progress; no payment starts while it is set.
    bool isBusy = false;
    int32_t wanted = 0;
    float dropRate = 0.1f;
    host::Ref<host::GameObject> cashpoint;
    host::Ref<host::Animator> timeReflectionAnimator;
    // The player holds a gun (the camera's drift is off then).
    bool gun = false;
    // The player stands outside the inner ground.
    bool readyToWarPlayer = false;
    // The muzzle point.
    host::Ref<host::GameObject> bulletpoint;
    host::Vec3 currentPosPlayer{};
    // A pickup is in flight.
    bool isCollected = false;
    host::Vec3 defScale{};
    host::TemplateRef bullet;
    float damage = 0;
    float shootForce = 0;
    bool shooting = false;
    bool enemyInSight = false;
    // Layers of the ground probe (a bit mask).
    int32_t groundLayer = 0;
    host::Ref<host::Slider> hpBar;
    host::Ref<host::Image> bg;
    host::Ref<host::Image> bar;

    MECH_FIELDS(PlayerStackingActor, Vantoro::ManagerFramework::Actor<Game::Managers::PlayerManager>,
                MECH_FIELD(closestEnemy), MECH_FIELD(closestEnemyDistance), MECH_FIELD(counter),
                MECH_FIELD(playerHP), MECH_FIELD(cash), MECH_FIELD(isBusy), MECH_FIELD(wanted),
                MECH_FIELD(dropRate), MECH_FIELD(cashpoint), MECH_FIELD(timeReflectionAnimator),
                MECH_FIELD(gun), MECH_FIELD(readyToWarPlayer), MECH_FIELD(bulletpoint),
                MECH_FIELD(currentPosPlayer), MECH_FIELD(isCollected), MECH_FIELD(defScale),
                MECH_FIELD(bullet), MECH_FIELD(damage), MECH_FIELD(shootForce), MECH_FIELD(shooting),
                MECH_FIELD(enemyInSight), MECH_FIELD(groundLayer), MECH_FIELD(hpBar), MECH_FIELD(bg),
                MECH_FIELD(bar))

    // Cash a pickup adds.
    static constexpr int32_t kPickupCash = 20;

    void OnZoneStay(host::Collider& other) override;
    void OnZoneExit(host::Collider& other) override;

    // Bus handler of "InitLevel": building a level stops every tween, the waits of a payment or
    // a pickup in flight with them, so none is in flight any more.
    void OnLevelBuilt(const host::Args& args);
    // Bus handler of "FinishLevel": the level's end stops every tween, so a payment step whose
    // cash was taken but has not landed never would; its cash goes back to the player, and the
    // busy mark clears.
    void OnLevelFinished(const host::Args& args);

    // The live player's stack (PlayerManager's player), which keeps the payment steps in flight;
    // none without a player.
    static PlayerStackingActor* Current();
    // A payment step (of the player's or of the helper's, from the player's cash): `amount` was
    // just taken from the player. Returns the step's ticket.
    int32_t StartStep(int32_t amount);
    // The step lands: true while it is still in flight, false when its cash went back already
    // (the zone then takes nothing).
    bool LandStep(int32_t ticket);

    // The combat half: health with its tiered damage rule and floating bar, the aim at the
    // nearest enemy, the shots (fired from the shooting animations' "Shoot" events while the
    // animator's "Shoot" flag is on) and the death that fails the level.
    static constexpr float kSightDistance = 50;
    static constexpr float kInnerGroundHP = 4000;
    // Health lost by a hit of `amount` at health `hp`.
    static float DamageTaken(float hp, float amount);
    void TakeDamage(float amount);
    void HpBarLoseEffects();
    void HpBarGainEffect();
    void FindNearestEnemy();
    void Shoot();
    void Die();
    // A dead player stands up again for the next level: tag, starting health, controls, bar.
    void Revive();
    void OnAnimationEvent(std::string_view name) override;

protected:
    void MB_Listen(bool status) override;
    void MB_Init() override;
    void MB_Begin() override;
    void MB_Tick() override;

private:
    // Starts paying one unit into a creator zone of class Zone when everything allows it.
    template <class Zone>
    void Pay(const host::GameObject& other, std::string_view tag,
             const Game::Managers::ProductionLineManager::ObjectList& parts);
    // Starts picking up a cash drop.
    void Collect(host::GameObject& drop);
    // Combat steps of the frame, after the ground probe.
    void CombatTick();
    void FadeBar(float bgAlpha, float barAlpha, float duration);
    struct StepInFlight {
        int32_t ticket;
        int32_t amount;
    };
    std::vector<StepInFlight> steps_;
    int32_t nextTicket_ = 0;
    float startHP_ = 1000;
    host::Tween barSlide_;  // the health bar's running slide to a new value
};
