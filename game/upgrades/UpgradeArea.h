// An upgrade zone: a pad on the floor with its price on it. While the player stands on it, cash
// flows from the player into the zone a step at a time, each step bigger the more is still owed;
// paid up, the camera pans to the station and the station is upgraded. The gym and polygon pads
// go after their upgrade; the attack-field pad asks its second price, and goes after the last.
// Its object is a trigger volume with the children of a pay pad (frame, number, plate, coin).
#pragma once

#include <cstdint>

#include "game/battle/AttackFieldHolder.h"
#include "game/common/PayPad.h"
#include "game/upgrades/UpgradeAreaType.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/gfx/TextMesh3D.h"
#include "host/physics/Collider.h"

class UpgradeArea : public host::Component {
public:
    UpgradeAreaType upgradeAreaType = UpgradeAreaType::Gym;
    // Busy finishing an upgrade: takes no cash.
    bool refresh = false;
    // Gate for the attack-field steps.
    bool canUpgrade = false;
    // Still owed.
    int32_t wantedCash = 0;
    // The size of the current payment step.
    int32_t buyFloat = 0;
    // Frame and plate, pulsed while the player stands on the pad.
    host::Ref<host::GameObject> border;
    host::Ref<host::TextMesh3D> costText;
    host::Ref<host::GameObject> backGround;
    // Attack-field pads: the holder whose level decides the step (the level's attackFieldHolder).
    host::Ref<AttackFieldHolder> attackField;
    int32_t level2Cost = 0;
    // The second price (attack field only).
    int32_t level3Cost = 0;

    // The price's colours: orange while asking, white while finishing.
    static constexpr host::Color kOrange = PayPad::kOrange;
    static constexpr host::Color kWhite = PayPad::kWhite;

    // The step for what is still owed: 50, 75, 200, 500 or 1000.
    static int32_t StepFor(int32_t wanted);

    void OnBegin() override;
    void OnTick() override;
    void OnZoneStay(host::Collider& other) override;
    // The player steps off: the frame and the plate go back to their resting shapes, as a creator
    // zone's do (held at a uniform 0.18, the plate would stand out of the frame's sides).
    void OnZoneExit(host::Collider& other) override;
    // Finishes the purchase once nothing is owed.
    void Done();

    MECH_FIELDS(UpgradeArea, host::Component, MECH_FIELD(upgradeAreaType), MECH_FIELD(refresh),
                MECH_FIELD(canUpgrade), MECH_FIELD(wantedCash), MECH_FIELD(buyFloat), MECH_FIELD(border),
                MECH_FIELD(costText), MECH_FIELD(backGround), MECH_FIELD(attackField), MECH_FIELD(level2Cost),
                MECH_FIELD(level3Cost))

private:
    // The attack field: attackField, else the current level's holder (a pad's area file cannot
    // point into the battlefield's).
    AttackFieldHolder* Field();
    // Upgrades the station, 1 s after Done.
    void UpgradeStation();
    // Asks again (or goes), 2 s after Done.
    void Reopen();
};
