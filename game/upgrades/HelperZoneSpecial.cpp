#include "game/upgrades/HelperZoneSpecial.h"

#include <string>

#include "game/player/CameraManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/TimeManager.h"
#include "game/production/PlayerStackingActor.h"
#include "game/production/ProductionLineManager.h"
#include "game/upgrades/FeelingManager.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/tween/Tween.h"
#include "shell/VibrationManager.h"

using Game::Managers::CameraManager;
using Game::Managers::FeelingManager;
using Game::Managers::PlayerManager;
using Game::Managers::ProductionLineManager;
using Game::Managers::TimeManager;
using Vantoro::Managers::VibrationManager;

namespace {
constexpr host::Color kWhite{1, 1, 1, 1};
constexpr host::Color kOrange{229.0f / 255, 135.0f / 255, 17.0f / 255, 1};
constexpr float kInside = 0.18f, kOutside = 0.15f, kPulseTime = 0.2f;
constexpr float kStepDelay = 0.1f;
constexpr float kBundleLife = 0.2f;
// The camera's look at the helper, and when the level is raised and the next price shown.
constexpr int kHelperPan = 2;
constexpr float kPanTime = 3, kRaiseDelay = 1.5f, kNextPriceDelay = 1;
// With this many heads on the line the pad takes nothing.
constexpr size_t kFullLine = 5;

PlayerStackingActor* PlayerStack() {
    const PlayerManager* players = PlayerManager::Instance.Get();
    const host::GameObject* player = players ? players->player.Get() : nullptr;
    return player ? player->GetComponent<PlayerStackingActor>() : nullptr;
}

void Pulse(const host::Ref<host::GameObject>& o, host::Vec3 to) {
    if (host::GameObject* g = o.Get()) host::Tween::Scale(*g, to, kPulseTime);
}
}  // namespace

int32_t HelperZoneSpecial::Step(int32_t owed) {
    if (owed < 500) return 10;
    if (owed < 1500) return 20;
    if (owed < 3000) return 40;
    if (owed < 5000) return 300;
    return 500;
}

void HelperZoneSpecial::OnBegin() {
    canUpgrade = true;
    wantedCash = enableCost;
}

void HelperZoneSpecial::OnTick() {
    const HelperSpecial* helper = currentHelper.Get();
    if (helper && helper->helperLevel == HelperLevel::Level3) return;
    if (host::TextMesh3D* text = costText.Get()) text->SetText(std::to_string(wantedCash));
}

void HelperZoneSpecial::OnZoneStay(host::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || refresh) return;
    Pulse(border, host::Vec3(kInside, kInside, kInside));
    Pulse(backGround, host::Vec3(kInside, kInside, kInside));
    PlayerStackingActor* stack = PlayerStack();
    if (stack && stack->isBusy) {
        Pulse(border, host::Vec3(kInside, kOutside, kOutside));
        Pulse(backGround, host::Vec3(kOutside, kInside, kOutside));
        return;
    }
    PlayerManager* players = PlayerManager::Instance.Get();
    const ProductionLineManager* line = ProductionLineManager::Instance.Get();
    if (!players || players->cashCount <= 0 || wantedCash <= 0 ||
        (line && line->HeadList.size() == kFullLine))
        return;
    // The helper worker paying a creator zone and the player take turns.
    if (const HelperSpecial* helper = currentHelper.Get(); helper && helper->isBusy) return;
    if (stack) stack->isBusy = true;
    buyFloat = Step(wantedCash);
    const bool fullStep = players->cashCount > buyFloat;
    const int32_t charged = fullStep ? buyFloat : players->cashCount;
    players->cashCount -= charged;
    const host::Ref<PlayerStackingActor> payer = stack;
    TimeManager::After(*this, kStepDelay, [this, charged, fullStep, payer] {
        wantedCash -= charged;
        if (fullStep)
            if (host::TextMesh3D* text = costText.Get())
                host::Tween::PunchScale(*text, host::Vec3(0.1f, 0.1f, 0.1f), 0.1f, 10, 1);
        if (VibrationManager* haptics = VibrationManager::Instance.Get()) haptics->TriggerLightImpact();
        if (PlayerStackingActor* s = payer.Get()) s->isBusy = false;
        host::Ref<host::GameObject> bundle;
        if (const FeelingManager* feel = FeelingManager::Instance.Get())
            if (const host::GameObject* shape = feel->buttonDropCash.Get()) {
                host::GameObject& made = host::World::Current().Instantiate(*shape, transform().position(),
                                                                            host::Quat::identity());
                host::Tween::Jump(made, transform().position(), 2, 1, 0.2f);
                bundle = made.ref();
            }
        TimeManager::After(*this, kBundleLife, [this, bundle] {
            Done();
            host::Destroy(bundle);
        });
    });
}

void HelperZoneSpecial::Done() {
    if (wantedCash > 0 || refresh) return;
    if (host::TextMesh3D* text = costText.Get()) {
        text->gameObject().SetActive(false);
        text->SetColor(kWhite);
    }
    wantedCash = 0;
    refresh = true;
    if (CameraManager* cameras = CameraManager::Instance.Get()) cameras->UpgradePan(kHelperPan, kPanTime);
    TimeManager::After(*this, kRaiseDelay, [this] {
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
                host::Log::Info("HelperCreated!");
            }
        }
        TimeManager::After(*this, kNextPriceDelay, [this] {
            HelperSpecial* helper = currentHelper.Get();
            const HelperLevel now = helper ? helper->helperLevel : HelperLevel::Disabled;
            host::TextMesh3D* text = costText.Get();
            if (now == HelperLevel::Level3 && text) text->SetText("MAX");
            if (now == HelperLevel::Level2) wantedCash = level3Cost;
            if (now == HelperLevel::Level1) wantedCash = level2Cost;
            if (text) {
                text->gameObject().SetActive(true);
                text->SetColor(kOrange);
            }
            refresh = false;
            if (helper) helper->rotCheck = true;
            canUpgrade = true;
        });
    });
}
