// The battle view: the follow camera looks along +z (the joystick's up), so on the battlefield,
// which lies south of the war door, the enemies would be behind it. While the player stands
// south of `lineZ` this switches `battleCam` on (a steep camera that follows the player from
// the enemies' side, so both are in view) and off again once the player is `margin` metres back
// north of the line. A camera tour (higher priority) still takes the view over.
#pragma once

#include "host/camera/VirtualCamera.h"
#include "host/core/Component.h"

class BattleCamera : public host::Component {
public:
    host::Ref<host::VirtualCamera> battleCam;
    // The war door's line: the battlefield is south of it.
    float lineZ = 0;
    // How far back north the player walks before the factory view returns.
    float margin = 2;

    // Whether the battle view is wanted for a player at z, given whether it is on now.
    bool Wanted(float z, bool on) const { return on ? z < lineZ + margin : z < lineZ; }

    void OnTick() override;

    MECH_FIELDS(BattleCamera, host::Component, MECH_FIELD(battleCam), MECH_FIELD(lineZ), MECH_FIELD(margin))
};
