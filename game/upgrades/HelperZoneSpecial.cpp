/*
 * Runs the pad as a chain of timed callbacks. OnZoneStay charges the player at once and queues a
 * sequence; LandStep lowers wantedCash when the step lands, and Done checks the total once the
 * bundle's life is over. When nothing is owed, Done sets refresh, which shuts out new payments
 * until RaiseHelper and then ShowNextPrice have run. The payer's isBusy mark holds back the next
 * step until the current one lands, and a ticket tells a landing step whether its charge still
 * stands.
 */
#include "game/upgrades/HelperZoneSpecial.h"

#include <memory>

#include "game/common/FeelingManager.h"
#include "game/common/PayPad.h"
#include "game/common/ProductionLineManager.h"
#include "game/common/TimeManager.h"
#include "game/player/CameraManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerManager.h"
#include "game/production/PlayerStackingActor.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tween.h"
#include "shell/VibrationManager.h"

using Game::Managers::CameraManager;
using Game::Managers::FeelingManager;
using Game::Managers::GameManagerPlus;
using Game::Managers::PlayerManager;
using Game::Managers::TimeManager;
using Vantoro::Managers::VibrationManager;

namespace {
// The payment steps: 10 while under 500 is owed, then 20, 40, 300, and 500 from 5000 on.
constexpr PayPad::Steps kSteps{10, 20, 40, 300, 500};
constexpr float kStepDelay = 0.1f;
constexpr float kBundleLife = 0.2f;
// The camera's look at the helper, and when the level is raised and the next price shown.
constexpr int kHelperPan = 2;
constexpr float kPanTime = 3, kRaiseDelay = 1.5f, kNextPriceDelay = 1;
}  // namespace

int32_t HelperZoneSpecial::Step(int32_t owed) {
    return PayPad::Step(owed, kSteps);
}

void HelperZoneSpecial::OnBegin() {
    canUpgrade = true;
    wantedCash = enableCost;
}

void HelperZoneSpecial::OnTick() {
    const HelperSpecial* helper = currentHelper.Get();
    // At Level3 the tick stops writing the price, so the "MAX" set by ShowNextPrice is not
    // overwritten by the 0 left in wantedCash.
    if (helper && helper->helperLevel == HelperLevel::Level3) return;
    PayPad::ShowPrice(costText, wantedCash);
}

void HelperZoneSpecial::OnZoneStay(host::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || refresh) return;
    PayPad::Pulse(border, backGround, true);
    PlayerStackingActor* stack = PlayerStackingActor::Current();
    // While a step is in flight the pulse goes back off and nothing is charged. The mark sits on
    // the player's actor, not on this pad.
    if (stack && stack->isBusy) {
        PayPad::Pulse(border, backGround, false);
        return;
    }
    PlayerManager* players = PlayerManager::Instance.Get();
    if (!players || !PayPad::TakesCash(players->cashCount, wantedCash)) return;
    if (stack) stack->isBusy = true;
    // The step size comes from what is owed now, but wantedCash keeps its old value until LandStep
    // takes off charge.amount.
    buyFloat = Step(wantedCash);
    const PayPad::Charge charge = PayPad::Take(players->cashCount, buyFloat);
    const host::Ref<PlayerStackingActor> payer = stack;
    const int32_t ticket = stack ? stack->StartStep(charge.amount) : 0;
    // The step lands kStepDelay later and drops a cash bundle, which goes kBundleLife after that.
    const auto bundle = std::make_shared<host::Ref<host::GameObject>>();
    // The first callback fills the bundle reference and the second destroys what it points to,
    // both after this method has returned, so they share it through the shared_ptr.
    const host::Sequence step = TimeManager::Steps(*this);
    step.AppendInterval(kStepDelay)
        .AppendCallback([this, step, charge, payer, ticket, bundle] {
            // Killing the sequence also drops its later callback, so a step that was given back
            // does not reach Done.
            if (!LandStep(charge, payer, ticket, *bundle)) step.Kill();  // given back at the level's end
        })
        .AppendInterval(kBundleLife)
        .AppendCallback([this, bundle] {
            // The busy mark clears at 0.1 s but this runs at 0.3 s, so another step may have
            // landed meanwhile. If steps begun at 0 and 0.1 s pay off the price, the first Done,
            // at 0.3 s, finishes the purchase and the second, at 0.4 s, returns on refresh.
            Done();
            host::Destroy(*bundle);
        });
}

void HelperZoneSpecial::OnZoneExit(host::Collider& other) {
    if (other.gameObject().CompareTag("Player")) PayPad::Pulse(border, backGround, false);
}

bool HelperZoneSpecial::LandStep(const PayPad::Charge& charge, const host::Ref<PlayerStackingActor>& payer,
                                 int32_t ticket, host::Ref<host::GameObject>& bundle) {
    // Without a payer the ticket check is skipped and the price still falls by the charge.
    if (PlayerStackingActor* s = payer.Get()) {
        if (!s->LandStep(ticket)) return false;
        s->isBusy = false;
    }
    wantedCash -= charge.amount;
    if (charge.fullStep) PayPad::PunchPrice(costText, 0.1f);
    if (VibrationManager* haptics = VibrationManager::Instance.Get()) haptics->TriggerLightImpact();
    if (const FeelingManager* feel = FeelingManager::Instance.Get())
        if (const host::GameObject* shape = feel->buttonDropCash.Get()) {
            host::GameObject& made = host::World::Current().Instantiate(
                *shape, transform().position(), host::Quat::identity(), GameManagerPlus::CurrentLevelRoot());
            host::Tween::Jump(made, transform().position(), 2, 1, 0.2f);
            bundle = made.ref();
        }
    return true;
}

void HelperZoneSpecial::Done() {
    if (wantedCash > 0 || refresh) return;
    PayPad::HidePrice(costText);
    // Clears an overshoot: two full steps of 10 against 15 owed would leave -5.
    wantedCash = 0;
    refresh = true;
    if (CameraManager* cameras = CameraManager::Instance.Get()) cameras->UpgradePan(kHelperPan, kPanTime);
    // The raise comes at 1.5 s and the next price at 2.5 s, both inside the 3 s given to the
    // camera pan.
    TimeManager::Steps(*this)
        .AppendInterval(kRaiseDelay)
        .AppendCallback([this] { RaiseHelper(); })
        .AppendInterval(kNextPriceDelay)
        .AppendCallback([this] { ShowNextPrice(); });
}

// Goes up one level per call. ShowNextPrice picks the price from helperLevel, so the level must
// have changed before it runs.
void HelperZoneSpecial::RaiseHelper() {
    if (HelperSpecial* helper = currentHelper.Get()) {
        if (canUpgrade) {
            switch (helper->helperLevel) {
                case HelperLevel::Disabled:
                    helper->SetLevel(1);
                    break;
                case HelperLevel::Level1:
                    helper->SetLevel(2);
                    break;
                case HelperLevel::Level2:
                    helper->SetLevel(3);
                    break;
                case HelperLevel::Level3:
                    break;
            }
            canUpgrade = false;
            host::Log::Debug("HelperCreated!");
        }
    }
}

void HelperZoneSpecial::ShowNextPrice() {
    HelperSpecial* helper = currentHelper.Get();
    const HelperLevel now = helper ? helper->helperLevel : HelperLevel::Disabled;
    host::TextMesh3D* text = costText.Get();
    if (now == HelperLevel::Level3 && text) text->SetText("MAX");
    // The price asked is for the level after the present one: a helper now at Level1 is asked
    // level2Cost.
    if (now == HelperLevel::Level2) wantedCash = level3Cost;
    if (now == HelperLevel::Level1) wantedCash = level2Cost;
    PayPad::ReopenPrice(costText);
    refresh = false;
    if (helper) helper->rotCheck = true;
    canUpgrade = true;
}
