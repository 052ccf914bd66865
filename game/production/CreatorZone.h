// What the four creator zones do alike, told once: show the price, turn white while the kind's
// list is full, publish when paid up and rest a second, lead the first tutorial on, and enlarge
// the frame while a payer stands inside. Each zone's MB_Tick reads as the steps in order:
//
//   if (!CreatorZone::Show(*this, line->HeadList)) return;
//   if (LevelSpecial* level = CreatorZone::Tutorial()) { ... }
//   CreatorZone::Done(*this);
//   Push(CustomManagerEvents::OnHeadCreate, Self());
//   CreatorZone::Rest(*this);
#pragma once

#include <string>

#include "game/common/PayPad.h"
#include "game/common/ProductionLineManager.h"
#include "game/common/TimeManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/World.h"
#include "host/gfx/ParticleSystem.h"
#include "host/gfx/TextMesh3D.h"
#include "host/physics/Collider.h"
#include "host/scene/Asset.h"
#include "host/tween/Tween.h"
#include "shell/Sounds.h"

namespace CreatorZone {

// The price's colours: orange while collecting, white while full or resting.
inline constexpr host::Color kOrange = PayPad::kOrange;
inline constexpr host::Color kWhite{1, 1, 1, 1};
// Cash units asked for each part.
inline constexpr int32_t kPrice = 10;
// The list is full (ProductionLineManager::kFullLine): the zone takes no cash and its price turns white.
inline constexpr size_t kFull = Game::Managers::ProductionLineManager::kFullLine;
// Parts of one kind the first tutorial asks for before it opens the next zone.
inline constexpr int32_t kTutorialParts = 5;

// A zone's child by index: 0 the frame, 1 the number, 2 the floor plate, 3 the cash icon.
inline host::GameObject* Child(const host::GameObject& zone, size_t i) {
    const auto& children = zone.children();
    return i < children.size() ? children[i] : nullptr;
}
inline host::GameObject* Child(const host::Component& zone, size_t i) {
    return Child(zone.gameObject(), i);
}

// Zone begin: the price and the frame and plate children.
template <class Zone>
void Begin(Zone& zone) {
    zone.wantedCash = kPrice;
    zone.border = Child(zone, 0);
    zone.backGround = Child(zone, 2);
}

// Steps 1 to 4 of a zone's tick: show the price, colour it by the list's fill; true when the
// zone is paid up and not resting, so the part is due.
template <class Zone>
bool Show(Zone& zone, const Game::Managers::ProductionLineManager::ObjectList& list) {
    host::GameObject* number = Child(zone, 1);
    zone.text = number ? number->GetComponent<host::TextMesh3D>() : nullptr;
    if (host::TextMesh3D* text = zone.text.Get()) {
        text->SetText(std::to_string(zone.wantedCash));
        if (list.size() == kFull) text->SetColor(kWhite);
        if (list.size() < kFull && !zone.refresh) text->SetColor(kOrange);
    }
    return zone.wantedCash <= 0 && !zone.refresh;
}

// The current level when it is the first tutorial, else none.
inline LevelSpecial* Tutorial() {
    LevelSpecial* level = Game::Managers::GameManagerPlus::CurrentLevel();
    return level && level->tutorialLevel ? level : nullptr;
}

// Switches the trigger volume of a zone or a button (the collider on its object).
template <class Volume>
void SetVolume(const host::Ref<Volume>& owner, bool on) {
    if (Volume* v = owner.Get())
        if (host::Collider* volume = v->template GetComponent<host::Collider>()) volume->SetEnabled(on);
}

inline void SetActive(const host::Ref<host::GameObject>& object, bool on) {
    if (host::GameObject* o = object.Get()) o->SetActive(on);
}

// The tutorial step: one more part of this kind; the fifth hides this zone's arrow and volume and
// shows the next arrow and volume. True when that fifth part has just been made.
template <class Here, class Next>
bool TutorialStep(int32_t& made, const host::Ref<host::GameObject>& arrowHere, const host::Ref<Here>& here,
                  const host::Ref<host::GameObject>& arrowNext, const host::Ref<Next>& next) {
    if (++made < kTutorialParts) return false;
    SetActive(arrowHere, false);
    SetVolume(here, false);
    SetActive(arrowNext, true);
    SetVolume(next, true);
    return true;
}

// Step 6: the paid-up flourish; the price hides.
template <class Zone>
void Done(Zone& zone) {
    Sounds::Play(Sounds::PartCreate);
    if (host::ParticleSystem* particle = zone.doneParticle.Get()) particle->Play();
    if (host::TextMesh3D* text = zone.text.Get()) {
        text->gameObject().SetActive(false);
        text->SetColor(kWhite);
    }
}

// Steps 8 and 9: rest one second, then ask the price again.
template <class Zone>
void Rest(Zone& zone) {
    zone.refresh = true;
    Game::Managers::TimeManager::After(zone, 1.0f, [&zone] {
        if (host::TextMesh3D* text = zone.text.Get()) text->gameObject().SetActive(true);
        zone.wantedCash = kPrice;
        zone.refresh = false;
        if (host::TextMesh3D* text = zone.text.Get()) text->SetColor(kOrange);
    });
}

// --- one cash unit paid in, by the player or by the helper ---
//
// The payer checks TakesCash, takes the unit from the player's cash and, kPayDelay later, calls
// Land: the bundle flies into the zone, the price falls by one, and kBundleLife after that the
// bundle goes and the cash icon is back at its resting size.

// The cash icon's size while a bundle flies to it, and at rest.
inline constexpr float kIconHit = 0.1092612f;
inline constexpr float kIconRest = 0.1282282f;
// From the unit taken to its bundle thrown; the bundle's flight.
inline constexpr float kPayDelay = 0.1f;
inline constexpr float kBundleLife = 0.2f;

// The zone takes a unit from a payer holding `cash`: it is not resting, still owed, and its
// kind's list is not full.
template <class Zone>
bool TakesCash(const Zone& zone, int32_t cash,
               const Game::Managers::ProductionLineManager::ObjectList& parts) {
    return !zone.refresh && cash > 0 && zone.wantedCash > 0 && parts.size() != kFull;
}

// The cash icon (child 3) eases to `size` in a tenth of a second.
inline void ScaleIcon(const host::GameObject& zone, float size) {
    if (host::GameObject* icon = Child(zone, 3))
        host::Tween::Scale(*icon, host::Vec3(size, size, size), 0.1f);
}

// The unit lands: a copy of `bundle` (none when unset) leaves `from` for the zone, the icon
// shrinks, the price falls by one and punches; kBundleLife later the bundle goes and the icon
// rests. A zone gone meanwhile (with its level) gets nothing. The wait is bound to `owner`.
template <class Zone>
void Land(const host::Component& owner, const host::Ref<Zone>& paid, const host::TemplateRef& bundle,
          host::Vec3 from) {
    host::GameObject* thrown = nullptr;
    if (const host::GameObject* shape = bundle.Get())
        thrown = &host::Instantiate(*shape, from, host::Quat::identity(),
                                    Game::Managers::GameManagerPlus::CurrentLevelRoot());
    host::Ref<host::GameObject> zoneObject;
    if (Zone* zone = paid.Get()) {
        zoneObject = zone->gameObjectRef();
        ScaleIcon(zone->gameObject(), kIconHit);
        if (thrown) host::Tween::Jump(*thrown, zone->transform().position(), 9, 1, 0.2f);
        --zone->wantedCash;
        if (host::TextMesh3D* text = zone->text.Get()) {
            const host::Ref<host::GameObject> number = text->gameObjectRef();
            host::Tween::PunchScale(*text, host::Vec3(0.1f, 0.1f, 0.1f), 0.1f, 10, 1).OnComplete([number] {
                host::Tween::Scale(number, 0.16f, 0.1f);
            });
        }
    }
    const host::Ref<host::GameObject> flying = thrown;
    Game::Managers::TimeManager::After(owner, kBundleLife, [flying, zoneObject] {
        host::Destroy(flying);
        if (const host::GameObject* zone = zoneObject.Get()) ScaleIcon(*zone, kIconRest);
    });
}

// Contact feedback: the frame and plate grow while the player, or a helper that may pay, stands
// inside, as a pay pad's do.
template <class Zone>
void Feedback(Zone& zone, const host::GameObject& other) {
    const bool payer = other.CompareTag("Player") || (other.CompareTag("Helper") && !zone.refresh);
    PayPad::Pulse(zone.border, zone.backGround, payer);
}

}  // namespace CreatorZone
