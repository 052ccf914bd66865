// A station's floor button (gym, polygon or action): standing on it releases the next robots
// towards the station when they are ready and the limits allow, lit white when it would fire.
// Its cap rests at (0, 0.135, 0) and is pressed to (0, -0.032, 0); only the renderer pair of its
// own buttonType is used.
#pragma once

#include "framework/Actor.h"
#include "game/common/StationButton.h"
#include "game/robots/ButtonType.h"
#include "game/robots/QueueManager.h"
#include "host/gfx/MeshRenderer.h"
#include "host/gfx/ParticleSystem.h"

class ButtonSpecial : public Vantoro::ManagerFramework::Actor<Game::Managers::QueueManager>,
                      public StationButton {
public:
    ButtonType buttonType = ButtonType::Gym;
    host::Ref<host::ParticleSystem> buttonNova;
    host::Ref<host::MeshRenderer> mainButtonGym;
    host::Ref<host::MeshRenderer> holderButtonGym;
    host::Ref<host::MeshRenderer> mainButtonPolygon;
    host::Ref<host::MeshRenderer> holderButtonPolygon;
    host::Ref<host::MeshRenderer> mainButtonAction;
    host::Ref<host::MeshRenderer> holderButtonAction;
    // A press is in progress; the button neither fires nor lights while set.
    bool isBusy = false;

    MECH_FIELDS(ButtonSpecial, Vantoro::ManagerFramework::Actor<Game::Managers::QueueManager>,
                MECH_FIELD(buttonType), MECH_FIELD(buttonNova), MECH_FIELD(mainButtonGym),
                MECH_FIELD(holderButtonGym), MECH_FIELD(mainButtonPolygon), MECH_FIELD(holderButtonPolygon),
                MECH_FIELD(mainButtonAction), MECH_FIELD(holderButtonAction), MECH_FIELD(isBusy))

    static constexpr host::Vec3 kCapUp{0, 0.135f, 0};
    static constexpr host::Vec3 kCapDown{0, -0.032f, 0};

    // Every physics step while the player or the helper stands in the button's volume: fires
    // when the next robot is ready and the station limits allow.
    void Activate() override;
    // Presses the cap, then publishes the button's go-to event and lets the cap rise.
    void Triggered();
    // Whether the button would fire now, and whether it is lit white (a similar, not identical
    // test of the same lists).
    bool CanFire() const;
    bool Lit() const;

protected:
    void MB_Tick() override;

private:
    host::MeshRenderer* MainCap() const;
    host::MeshRenderer* Holder() const;
};
