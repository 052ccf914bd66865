/*
 * Takes cash from the player in timed steps and, once the price is met, upgrades the station
 * chosen by upgradeAreaType. OnZoneStay charges the player and starts a timer on the player's
 * stack; when it fires, the price falls and Done is tried straight away. Done sets refresh to stop
 * further payments and queues UpgradeStation and then Reopen, which clears it. For the attack
 * field, the holder's attackFieldLevel carries the progress between purchases, and Reopen reads it
 * to choose between a second price and removing the pad.
 */
#include "game/upgrades/UpgradeArea.h"

#include "game/common/FeelingManager.h"
#include "game/common/PayPad.h"
#include "game/common/ProductionLineManager.h"
#include "game/common/TimeManager.h"
#include "game/player/CameraManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerManager.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/GymHolder.h"
#include "game/robots/PolygonHolder.h"
#include "host/core/World.h"
#include "host/tween/Tween.h"
#include "shell/VibrationManager.h"

using Game::Managers::CameraManager;
using Game::Managers::FeelingManager;
using Game::Managers::GameManagerPlus;
using Game::Managers::PlayerManager;
using Game::Managers::TimeManager;
using Vantoro::Managers::VibrationManager;

namespace {
// The payment steps: 50 while under 500 is owed, then 75, 200, 500, and 1000 from 5000 on.
constexpr PayPad::Steps kSteps{50, 75, 200, 500, 1000};
constexpr float kStepTime = 0.1f;
constexpr float kUpgradeDelay = 1;
constexpr float kReopenDelay = 1;
constexpr float kTourTime = 2;

void Hide(const host::Ref<host::GameObject>& object) {
    if (host::GameObject* o = object.Get()) o->SetActive(false);
}
}  // namespace

int32_t UpgradeArea::StepFor(int32_t wanted) {
    return PayPad::Step(wanted, kSteps);
}

void UpgradeArea::OnBegin() {
    canUpgrade = true;
    // Whatever the station, the first price is level2Cost; level3Cost comes in only through
    // Reopen.
    wantedCash = level2Cost;
}

void UpgradeArea::OnTick() {
    PayPad::ShowPrice(costText, wantedCash);
}

void UpgradeArea::OnZoneStay(host::Collider& other) {
    host::GameObject& payer = other.gameObject();
    if (!payer.CompareTag("Player") || refresh) return;
    PayPad::Pulse(border, backGround, true);
    // The stack is looked up on the collider's own object, so a "Player" object without one makes
    // the pad pulse but pays nothing.
    PlayerStackingActor* stack = payer.GetComponent<PlayerStackingActor>();
    if (!stack) return;
    if (stack->isBusy) {
        PayPad::Pulse(border, backGround, false);
        return;
    }
    PlayerManager* players = PlayerManager::Instance.Get();
    if (!players || !PayPad::TakesCash(players->cashCount, wantedCash)) return;
    // Marked before the charge and cleared in the timer's callback, so calls made in between are
    // turned away by the check above.
    stack->isBusy = true;
    buyFloat = StepFor(wantedCash);
    const PayPad::Charge charge = PayPad::Take(players->cashCount, buyFloat);
    const int32_t ticket = stack->StartStep(charge.amount);
    // Bound to the player's stack, so that its busy mark clears even if this pad is gone by then.
    const host::Ref<UpgradeArea> self(this);
    // The timer belongs to the stack, which is why the callback can hold it as a plain pointer,
    // while the pad is held through a reference that may come back empty.
    TimeManager::After(*stack, kStepTime, [stack, self, charge, ticket] {
        if (!stack->LandStep(ticket)) return;  // given back at the level's end
        UpgradeArea* zone = self.Get();
        if (zone) {
            // Takes off what was really charged, which may differ from buyFloat.
            zone->wantedCash -= charge.amount;
            if (charge.fullStep) PayPad::PunchPrice(zone->costText, 0.05f);
        }
        if (VibrationManager* haptics = VibrationManager::Instance.Get()) haptics->TriggerLightImpact();
        stack->isBusy = false;
        // The busy mark is already cleared here; what follows needs the pad's position and price.
        if (!zone) return;
        const FeelingManager* feelings = FeelingManager::Instance.Get();
        const host::GameObject* cash = feelings ? feelings->buttonDropCash.Get() : nullptr;
        if (cash) {
            const host::Vec3 at = zone->transform().position();
            host::GameObject& bundle = host::World::Current().Instantiate(
                *cash, at, host::Quat::identity(), GameManagerPlus::CurrentLevelRoot());
            const host::Ref<host::GameObject> flying = bundle.ref();
            // The jump ends where it starts, and its completion removes the bundle. The reference,
            // unlike a plain pointer, can tell if the bundle has gone earlier with the level root
            // it was made under.
            host::Tween::Jump(bundle, at, 2, 1, 0.2f).OnComplete([flying] { host::Destroy(flying); });
        }
        // Tried after each landed step and returns at once while anything is owed. With 100 owed
        // and full steps of 50, the first leaves 50 and does nothing more, and the second reaches
        // 0 and finishes.
        zone->Done();
    });
}

void UpgradeArea::OnZoneExit(host::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    PayPad::Pulse(border, backGround, false);
}

void UpgradeArea::Done() {
    if (wantedCash > 0 || refresh) return;
    PayPad::HidePrice(costText);
    // Also drops an overpayment: a full step of 50 against 30 owed would leave -20.
    wantedCash = 0;
    refresh = true;
    CameraManager* cameras = CameraManager::Instance.Get();
    const LevelSpecial* level = GameManagerPlus::CurrentLevel();
    // True only when there is a level, so the cases below can use the level without another check.
    const bool tutorial = level && level->tutorialLevel2;
    // The gym and polygon pads are switched off right here, before their station is upgraded. The
    // attack-field pad stays on because it may ask a second price.
    switch (upgradeAreaType) {
        case UpgradeAreaType::Gym:
            if (cameras) cameras->UpgradePan(0, kTourTime);
            gameObject().SetActive(false);
            if (tutorial) Hide(level->arrowGymZone);
            break;
        case UpgradeAreaType::Polygon:
            if (cameras) cameras->UpgradePan(1, kTourTime);
            gameObject().SetActive(false);
            if (tutorial) Hide(level->arrowPolygonZone);
            break;
        case UpgradeAreaType::AttackField:
            if (cameras) cameras->UpgradePan(3, kTourTime);
            if (tutorial) Hide(level->arrowAttackZone);
            break;
    }
    // For the gym and polygon the pad's object is already inactive, so their upgrade relies on
    // these steps running for an inactive owner.
    TimeManager::Steps(*this)
        .AppendInterval(kUpgradeDelay)
        .AppendCallback([this] { UpgradeStation(); })
        .AppendInterval(kReopenDelay)
        .AppendCallback([this] { Reopen(); });
}

AttackFieldHolder* UpgradeArea::Field() {
    // Once found, the level's holder is kept in attackField; while there is no level it stays
    // empty and the next call tries again.
    if (!attackField.Get())
        if (LevelSpecial* level = GameManagerPlus::CurrentLevel()) attackField = level->attackFieldHolder;
    return attackField.Get();
}

void UpgradeArea::UpgradeStation() {
    LevelSpecial* level = GameManagerPlus::CurrentLevel();
    switch (upgradeAreaType) {
        case UpgradeAreaType::Gym:
            if (GymHolder* gym = level ? level->gymHolder.Get() : nullptr) gym->Upgrade();
            break;
        case UpgradeAreaType::Polygon:
            if (PolygonHolder* polygon = level ? level->polygonHolder.Get() : nullptr) polygon->Upgrade();
            break;
        case UpgradeAreaType::AttackField: {
            AttackFieldHolder* field = Field();
            AttackFieldHolder* holder = level ? level->attackFieldHolder.Get() : nullptr;
            if (!field || !canUpgrade) break;
            // The else-if limits a purchase to one level: a field raised from Level1 to Level2
            // here is not tested again in the same call.
            if (field->attackFieldLevel == AttackFieldLevel::Level1) {
                if (holder) holder->Upgrade();
                // The level is written on the pad's own field, the one Reopen reads, while Upgrade
                // is called on the current level's holder.
                field->attackFieldLevel = AttackFieldLevel::Level2;
                canUpgrade = false;
            } else if (field->attackFieldLevel == AttackFieldLevel::Level2) {
                if (holder) holder->Upgrade();
                field->attackFieldLevel = AttackFieldLevel::Level3;
                canUpgrade = false;
            }
            break;
        }
    }
}

void UpgradeArea::Reopen() {
    PayPad::ReopenPrice(costText);
    // The gym and polygon pads also get these flags back, but their objects stay switched off.
    refresh = false;
    canUpgrade = true;
    if (upgradeAreaType != UpgradeAreaType::AttackField) return;
    const AttackFieldHolder* field = Field();
    if (!field) return;
    if (field->attackFieldLevel == AttackFieldLevel::Level3) {
        host::Destroy(gameObject());
        if (host::TextMesh3D* text = costText.Get()) text->SetText("MAX");
    } else if (field->attackFieldLevel == AttackFieldLevel::Level2) {
        // Done left wantedCash at 0, so this is what makes the pad ask for money again.
        wantedCash = level3Cost;
    }
}
