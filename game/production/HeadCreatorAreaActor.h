// The head creator zone: the player or the helper standing in it pays one cash unit at a time;
// paid up, it publishes its creation event, rests one second and asks 10 again. Its object is
// tagged "HeadCreatorArea", carries a trigger volume and four children: 0 the frame, 1 the number
// (3D text), 2 the floor plate, 3 the cash target icon.
#pragma once

#include <cstdint>

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"
#include "host/core/GameObject.h"
#include "host/gfx/ParticleSystem.h"
#include "host/gfx/TextMesh3D.h"
#include "host/physics/Collider.h"

class HeadCreatorAreaActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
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

    MECH_FIELDS(HeadCreatorAreaActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(refresh), MECH_FIELD(wantedCash), MECH_FIELD(text), MECH_FIELD(border),
                MECH_FIELD(backGround), MECH_FIELD(doneParticle))

    void OnZoneStay(host::Collider& other) override;

protected:
    void MB_Begin() override;
    void MB_Tick() override;
};
