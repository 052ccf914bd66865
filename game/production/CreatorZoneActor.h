// The base of the four creator zones: the player or the helper standing in a zone pays one cash
// unit at a time; paid up, the zone publishes its kind's creation event, rests one second and
// asks 10 again. A zone's object carries a trigger volume and four children: 0 the frame, 1 the
// number (3D text), 2 the floor plate, 3 the cash target icon. A kind names its part list and
// event, and may add a step of the first tutorial:
//
//   class ArmCreatorAreaActor : public CreatorZoneActor {
//   public:
//       ArmCreatorAreaActor() : CreatorZoneActor(&ProductionLineManager::ArmList,
//       CustomManagerEvents::OnArmCreate) {} MECH_FIELDS(ArmCreatorAreaActor, CreatorZoneActor)
//   protected:
//       void TutorialStep(LevelSpecial& level) override;
//   };
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/Actor.h"
#include "game/common/ProductionLineManager.h"
#include "host/core/GameObject.h"
#include "host/gfx/ParticleSystem.h"
#include "host/gfx/TextMesh3D.h"
#include "host/physics/Collider.h"

class LevelSpecial;

class CreatorZoneActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    using PartList =
        Game::Managers::ProductionLineManager::ObjectList Game::Managers::ProductionLineManager::*;

    // Has just produced a part and takes no cash for one second.
    bool refresh = false;
    // Cash units still owed for the next part.
    int32_t wantedCash = 10;
    host::Ref<host::TextMesh3D> text;
    host::Ref<host::GameObject> border;
    host::Ref<host::GameObject> backGround;
    host::Ref<host::ParticleSystem> doneParticle;

    // Publishes the zone's creation event at once, without payment and without touching refresh
    // or wantedCash. Nothing in the game calls it.
    void Triggered();

    MECH_FIELDS(CreatorZoneActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(refresh), MECH_FIELD(wantedCash), MECH_FIELD(text), MECH_FIELD(border),
                MECH_FIELD(backGround), MECH_FIELD(doneParticle))

    void OnZoneStay(host::Collider& other) override;

protected:
    // parts: the list whose fill colours the price; createEvent: published when paid up.
    CreatorZoneActor(PartList parts, std::string_view createEvent)
        : parts_(parts), createEvent_(createEvent) {}

    // The kind's step of the first tutorial, taken as each part is paid for in that level.
    virtual void TutorialStep(LevelSpecial& level) = 0;

    void MB_Begin() override;
    void MB_Tick() override;

private:
    PartList parts_;
    std::string_view createEvent_;
};
