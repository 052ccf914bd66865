/*
 * Brings a level into play: OnInit stops leftover tweens, then OnBegin tops up the cash, registers
 * the level, resets the managers, prepares the tutorial if there is one and places the player.
 * Registration comes before the reset, so code reached from ResetGame already finds this level
 * through GameManagerPlus::CurrentLevel. Managers are looked up through their Instance, and the
 * steps that need an absent one are skipped.
 */
#include "game/player/LevelSpecial.h"

#include <algorithm>

#include "game/common/GymDemand.h"
#include "game/common/TimeManager.h"
#include "game/player/CameraManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/PlayerManager.h"
#include "game/player/PoolHolder.h"
#include "host/input/Input.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/tween/Tweens.h"
#include "shell/GameLevel.h"
#include "shell/LevelManager.h"

using Game::Managers::CameraManager;
using Game::Managers::GameManagerPlus;
using Game::Managers::PlayerManager;
using Game::Managers::TimeManager;

namespace {
// Switches the trigger volume of a zone (its own collider) on or off.
template <class Zone>
void SetZoneVolume(const host::Ref<Zone>& zone, bool on) {
    // Going through host::Component lets this serve zone classes that are only forward-declared in
    // the header. An unset zone, or one without a collider, is left as it is.
    if (host::Component* z = host::ComponentOf(zone))
        if (host::Collider* volume = z->GetComponent<host::Collider>()) volume->SetEnabled(on);
}
}  // namespace

// The static local is built on the first call and the same table is returned afterwards. The list
// is written by hand, so a new member is unknown to the table until it is added here too.
const host::FieldTable& LevelSpecial::Fields() {
    static const host::FieldTable table = host::FieldTable::Of<LevelSpecial, host::Component>(
        {MECH_FIELD(pathPosList),
         MECH_FIELD(pathIndex),
         MECH_FIELD(trainButton),
         MECH_FIELD(shootButton),
         MECH_FIELD(attackButton),
         MECH_REF_FIELD(helper, HelperSpecial),
         MECH_FIELD(poolHolder),
         MECH_REF_FIELD(gymHolder, GymHolder),
         MECH_REF_FIELD(polygonHolder, PolygonHolder),
         MECH_REF_FIELD(attackFieldHolder, AttackFieldHolder),
         MECH_FIELD(gymUpgradeZone),
         MECH_FIELD(polygonUpgradeZone),
         MECH_FIELD(attackFieldUpgradeZone),
         MECH_FIELD(pathfinding),
         MECH_FIELD(tutorialLevel),
         MECH_FIELD(creationHead),
         MECH_FIELD(creationBody),
         MECH_FIELD(creationArm),
         MECH_FIELD(creationLeg),
         MECH_FIELD(canPass),
         MECH_FIELD(tutorialArrowHeadCreator),
         MECH_FIELD(tutorialArrowBodyCreator),
         MECH_FIELD(tutorialArrowHandCreator),
         MECH_FIELD(tutorialArrowLegCreator),
         MECH_FIELD(tutorialArrowGymButton),
         MECH_FIELD(tutorialArrowPolygonButton),
         MECH_FIELD(tutorialArrowActionButton),
         MECH_FIELD(tutorialArrowGoToAction),
         MECH_REF_FIELD(headCreatorZone, HeadCreatorAreaActor),
         MECH_REF_FIELD(bodyCreatorZone, BodyCreatorAreaActor),
         MECH_REF_FIELD(armCreateZone, ArmCreatorAreaActor),
         MECH_REF_FIELD(legCreatorZone, LegCreatorAreaActor),
         MECH_REF_FIELD(gymButton, ButtonSpecial),
         MECH_REF_FIELD(polygonButton, ButtonSpecial),
         MECH_REF_FIELD(actionButton, ButtonSpecial),
         MECH_FIELD(tutorialLevel2),
         MECH_FIELD(arrowGymZone),
         MECH_FIELD(arrowPolygonZone),
         MECH_FIELD(arrowAttackZone),
         MECH_FIELD(arrowHelperZone),
         MECH_REF_FIELD(innerSection, InnerSectionSpecial),
         MECH_FIELD(playerStart)});
    return table;
}

void LevelSpecial::OnInit() {
    // This is not limited to one owner's tweens, so it has to come before OnBegin, whose
    // one-second tutorial wait would otherwise be stopped along with the old ones.
    host::Tweens::KillAll();
}

void LevelSpecial::OnBegin() {
    if (PlayerManager* players = PlayerManager::Instance.Get()) {
        // A starting cash of 300 counts as 500, while 800 stays 800. The player's cash is only
        // ever raised here: someone holding 1200 keeps 1200.
        const int32_t cash = std::max(kMinimumCash, StartingCash());
        if (players->cashCount < cash) players->cashCount = cash;
    }
    GameManagerPlus* plus = GameManagerPlus::Instance.Get();
    if (plus) {
        plus->currentLevel = this;
        plus->ResetGame();
    }
    if (CameraManager* cameras = CameraManager::Instance.Get()) cameras->EndTours();
    if (tutorialLevel) {
        // Only the colliders are switched, not the zone objects, so all four zones stay as active
        // as they were while just the head zone has its volume on.
        SetZoneVolume(headCreatorZone, true);
        SetZoneVolume(bodyCreatorZone, false);
        SetZoneVolume(armCreateZone, false);
        SetZoneVolume(legCreatorZone, false);
    }
    // The flag is set when the wait ends, not when it starts, so a level begun again within that
    // second still takes this branch. Without a GameManagerPlus the flag cannot be read, and the
    // helper is shown straight away.
    if (tutorialLevel2 && plus && !plus->tutorial2Showed) {
        // The callback captures nothing and looks both managers up again when it runs, so one that
        // has gone by then is skipped.
        TimeManager::After(*this, 1.0f, [] {
            if (CameraManager* cameras = CameraManager::Instance.Get()) cameras->CameraPanTutorial2();
            if (GameManagerPlus* p = GameManagerPlus::Instance.Get()) p->tutorial2Showed = true;
        });
    } else if (tutorialLevel2) {
        ShowHelper();
    }
    PlacePlayer();
}

void LevelSpecial::ShowHelper() const {
    // HelperSpecial is only declared in the header, so the helper is reached as a plain component.
    // A helper without a parent is shown alone.
    const host::Component* worker = host::ComponentOf(helper);
    if (!worker) return;
    host::GameObject& body = worker->gameObject();
    body.SetActive(true);
    if (host::GameObject* area = body.parent(); area && !area->children().empty())
        area->children()[0]->SetActive(true);
}

// Returns the asset's value as it stands, even below 500; the lower limit is applied by OnBegin.
int32_t LevelSpecial::StartingCash() {
    if (const auto* levels = Vantoro::Managers::LevelManager::Instance.Get())
        if (const auto* level = dynamic_cast<const Game::Helpers::GameLevel*>(levels->levelData.get()))
            return level->startingCash;
    return kMinimumCash;
}

void LevelSpecial::PlacePlayer() const {
    const host::GameObject* start = playerStart.Get();
    const PlayerManager* players = PlayerManager::Instance.Get();
    host::GameObject* body = players ? players->player.Get() : nullptr;
    if (!start || !body) return;
    // The transform takes position and facing. A rigid body, if there is one, is given the same
    // position and has its velocity cleared, so earlier motion does not carry the player off the
    // start.
    body->transform().SetPositionAndRotation(start->transform().position(), start->transform().rotation());
    if (auto* rb = body->GetComponent<host::Rigidbody>()) {
        rb->MovePosition(start->transform().position());
        rb->SetVelocity(host::Vec3::zero());
    }
}

void LevelSpecial::OnTick() {
    const host::Input* input = host::Input::Current();
    if (input && input->GetKeyDown("C")) GymDemand::ReopenQueues();
}
