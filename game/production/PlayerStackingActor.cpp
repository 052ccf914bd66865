#include "game/production/PlayerStackingActor.h"

#include "game/battle/HumanManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/TimeManager.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/CreatorZone.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "game/production/OpenDoorActor.h"
#include "game/robots/ButtonSpecial.h"
#include "host/core/World.h"
#include "host/tween/Tween.h"
#include "shell/VibrationManager.h"

using Game::Managers::GameManagerPlus;
using Game::Managers::HumanManager;
using Game::Managers::PlayerManager;
using Game::Managers::ProductionLineManager;
using Game::Managers::TimeManager;
using Vantoro::Managers::VibrationManager;

namespace {
// The cash target icon's size while a bundle flies to it, and at rest.
constexpr float kIconHit = 0.1092612f;
constexpr float kIconRest = 0.1282282f;
constexpr float kPayDelay = 0.1f;
constexpr float kBundleLife = 0.2f;
constexpr float kPickupTime = 0.2f;
// How long the dollar pop-up over the player stays.
constexpr float kDollarLifetime = 1.0f;

host::GameObject* LevelRoot() {
    const GameManagerPlus* plus = GameManagerPlus::Instance.Get();
    LevelSpecial* level = plus ? plus->currentLevel.Get() : nullptr;
    return level ? &level->gameObject() : nullptr;
}

bool IsCreatorZone(const host::GameObject& o) {
    return o.CompareTag("HeadCreatorArea") || o.CompareTag("BodyCreatorArea") ||
           o.CompareTag("ArmCreatorArea") || o.CompareTag("LegCreatorArea");
}

void ScaleChild(const host::GameObject& zone, size_t i, host::Vec3 to, float duration) {
    if (host::GameObject* child = CreatorZone::Child(zone, i)) host::Tween::Scale(*child, to, duration);
}
}  // namespace

void PlayerStackingActor::MB_Init() {
    if (PlayerManager* players = PlayerManager::Instance.Get()) players->player = gameObjectRef();
}

void PlayerStackingActor::MB_Tick() {
    const HumanManager* humans = HumanManager::Instance.Get();
    if (!humans || !humans->levelFinish) currentPosPlayer = transform().position();
}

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
        if (ButtonSpecial* button = o.GetComponent<ButtonSpecial>()) button->Activate();
    if (o.CompareTag("Door"))
        if (OpenDoorActor* door = o.GetComponent<OpenDoorActor>()) door->Triggered();
}

template <class Zone>
void PlayerStackingActor::Pay(const host::GameObject& other, std::string_view tag,
                              const ProductionLineManager::ObjectList& parts) {
    if (!other.CompareTag(tag) || isBusy) return;
    Zone* zone = other.GetComponent<Zone>();
    PlayerManager* players = PlayerManager::Instance.Get();
    if (!zone || !players || zone->refresh || players->cashCount <= 0 || zone->wantedCash <= 0 ||
        parts.size() == CreatorZone::kFull)
        return;
    isBusy = true;
    --players->cashCount;
    const host::Ref<Zone> paid = zone;
    TimeManager::After(*this, kPayDelay, [this, paid] {
        // The zone may have gone with its level meanwhile; the player is free to pay again all the same.
        Zone* z = paid.Get();
        const host::GameObject* bundleTemplate = cash.Get();
        host::GameObject* bundle = nullptr;
        if (bundleTemplate)
            bundle = &host::Instantiate(*bundleTemplate, transform().position(), host::Quat::identity(),
                                        LevelRoot());
        if (z) {
            ScaleChild(z->gameObject(), 3, host::Vec3(kIconHit, kIconHit, kIconHit), 0.1f);
            if (bundle) host::Tween::Jump(*bundle, z->transform().position(), 9, 1, 0.2f);
            if (VibrationManager* haptics = VibrationManager::Instance.Get()) haptics->TriggerLightImpact();
            --z->wantedCash;
            if (host::TextMesh3D* text = z->text.Get()) {
                const host::Ref<host::GameObject> number = text->gameObjectRef();
                host::Tween::PunchScale(*text, host::Vec3(0.1f, 0.1f, 0.1f), 0.1f, 10, 1)
                    .OnComplete([number] { host::Tween::Scale(number, 0.16f, 0.1f); });
            }
        }
        isBusy = false;
        const host::Ref<host::GameObject> flying = bundle;
        TimeManager::After(*this, kBundleLife, [flying, paid] {
            host::Destroy(flying);
            if (Zone* zz = paid.Get())
                ScaleChild(zz->gameObject(), 3, host::Vec3(kIconRest, kIconRest, kIconRest), 0.1f);
        });
    });
}

void PlayerStackingActor::Collect(host::GameObject& drop) {
    if (!drop.CompareTag("Collectible") || isCollected) return;
    isCollected = true;
    if (VibrationManager* haptics = VibrationManager::Instance.Get()) haptics->TriggerSuccess();
    const host::Ref<host::GameObject> pickup = drop.ref();
    TimeManager::Timer(kPickupTime)
        .SetOwner(*this)
        .OnStart([pickup] {
            host::Tween::LocalRotate(pickup, host::Vec3(200, 200, 200), 1, host::RotateMode::Fast);
        })
        .OnUpdate([this, pickup] {
            const host::Vec3 target{currentPosPlayer.x, currentPosPlayer.y - 5, currentPosPlayer.z};
            host::Tween::Jump(pickup, target, 10, 1, 0.3f);
        })
        .OnComplete([this, pickup] {
            PlayerManager* players = PlayerManager::Instance.Get();
            if (players) players->cashCount += kPickupCash;
            isCollected = false;
            if (host::GameObject* d = pickup.Get()) d->SetActive(false);
            if (!players) return;
            if (const host::GameObject* dollar = players->dollar.Get()) {
                host::World& world = host::World::Current();
                host::GameObject& popUp = world.Instantiate(
                    *dollar, transform().position() + host::Vec3(0, 6, 0), host::Quat::identity());
                world.Destroy(popUp, kDollarLifetime);
            }
            players->CashEffect();
        });
}

void PlayerStackingActor::OnZoneExit(host::Collider& other) {
    const host::GameObject& zone = other.gameObject();
    if (!IsCreatorZone(zone)) return;
    ScaleChild(zone, 0, host::Vec3(0.18f, 0.15f, 0.15f), 0.2f);
    ScaleChild(zone, 2, host::Vec3(0.15f, 0.18f, 0.15f), 0.2f);
}
