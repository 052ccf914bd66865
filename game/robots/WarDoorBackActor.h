// The war door's far-side trigger, a sibling of the two leaves (its parent's children 0 and 1):
// the player coming back opens the leaves while inside and closes them on leaving.
#pragma once

#include "framework/Actor.h"
#include "game/common/WarManager.h"
#include "host/core/Math.h"

class WarDoorBackActor : public Vantoro::ManagerFramework::Actor<Game::Managers::WarManager> {
public:
    bool isDoor = false;
    // The leaves' closed places at begin, in the door's own (local) space like the open ones.
    host::Vec3 doorLeft{};
    host::Vec3 doorRight{};
    // Entry is ignored while set.
    bool isBusy = false;

    MECH_FIELDS(WarDoorBackActor, Vantoro::ManagerFramework::Actor<Game::Managers::WarManager>,
                MECH_FIELD(isDoor), MECH_FIELD(doorLeft), MECH_FIELD(doorRight), MECH_FIELD(isBusy))

    void OnZoneEnter(host::Collider& other) override;
    void OnZoneExit(host::Collider& other) override;

protected:
    void MB_Begin() override;

private:
    host::GameObject* Leaf(int index) const;
};
