// The helper's upgrade pad: while the player stands on it, the player's cash flows into it in
// steps (bigger the more is still owed, one step at a time through the player's busy mark); when
// the price is paid the camera shows the helper, which is bought or raised one level, and the pad
// asks the next level's price, or reads "MAX" after the third.
#pragma once

#include <cstdint>

#include "game/common/PayPad.h"
#include "game/upgrades/HelperSpecial.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/gfx/TextMesh3D.h"
#include "host/physics/Collider.h"

class PlayerStackingActor;

class HelperZoneSpecial : public host::Component {
public:
    // Finishing a purchase: the pad takes no cash.
    bool refresh = false;
    // One purchase gives one level; false between the raise and the next price.
    bool canUpgrade = false;
    // Still owed for the next level.
    int32_t wantedCash = 0;
    // The size of the current payment step.
    int32_t buyFloat = 0;
    host::Ref<host::GameObject> border;
    host::Ref<host::TextMesh3D> costText;
    host::Ref<host::GameObject> backGround;
    host::Ref<HelperSpecial> currentHelper;
    // The prices of levels 1, 2 and 3.
    int32_t enableCost = 0;
    int32_t level2Cost = 0;
    int32_t level3Cost = 0;

    MECH_FIELDS(HelperZoneSpecial, host::Component, MECH_FIELD(refresh), MECH_FIELD(canUpgrade),
                MECH_FIELD(wantedCash), MECH_FIELD(buyFloat), MECH_FIELD(border), MECH_FIELD(costText),
                MECH_FIELD(backGround), MECH_FIELD(currentHelper), MECH_FIELD(enableCost),
                MECH_FIELD(level2Cost), MECH_FIELD(level3Cost))

    // The payment step for what is still owed.
    static int32_t Step(int32_t wantedCash);

    void OnBegin() override;
    void OnTick() override;
    void OnZoneStay(host::Collider& other) override;
    // The player steps off: the frame and the plate go back to their resting shapes.
    void OnZoneExit(host::Collider& other) override;
    // Finishes the purchase once nothing is owed: the camera shows the helper, the helper goes up
    // a level, then the pad asks the next price.
    void Done();

private:
    // A payment step lands: the payer's busy mark clears, the price falls by the charge and a cash
    // bundle drops (set in `bundle`); false when the charge was given back at the level's end.
    bool LandStep(const PayPad::Charge& charge, const host::Ref<PlayerStackingActor>& payer, int32_t ticket,
                  host::Ref<host::GameObject>& bundle);
    // The purchase's steps: the helper goes up a level (1.5 s in), the pad asks the next price or
    // shows "MAX" (1 s later).
    void RaiseHelper();
    void ShowNextPrice();
};
