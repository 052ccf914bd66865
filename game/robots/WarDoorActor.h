// The war door's trigger: a robot or the player walking in slides the two leaves open, and 4 s
// later they close again; entries during a cycle are ignored. On a tutorial level the door stays
// shut until the action button has been pressed once.
#pragma once

#include "framework/Actor.h"
#include "game/common/WarManager.h"
#include "host/core/GameObject.h"

class WarDoorActor : public Vantoro::ManagerFramework::Actor<Game::Managers::WarManager> {
public:
    host::Ref<host::GameObject> doorLeft;
    host::Ref<host::GameObject> doorRight;
    // A door cycle is running.
    bool isBusy = false;

    static constexpr float kLeftOpen = 20, kRightOpen = 70;
    static constexpr float kLeftClosed = 37.6f, kRightClosed = 52.73f;

    MECH_FIELDS(WarDoorActor, Vantoro::ManagerFramework::Actor<Game::Managers::WarManager>,
                MECH_FIELD(doorLeft), MECH_FIELD(doorRight), MECH_FIELD(isBusy))

    void OnZoneEnter(host::Collider& other) override;

protected:
    void MB_Begin() override;
};
