// The battle view: the follow camera looks along +z (the joystick's up), so on the battlefield,
// which lies south of the war door, the enemies would be behind it. While the player stands
// south of `lineZ` this switches `battleCam` on (a camera that looks from the enemies' side, so
// both are in view) and off again once the player is `margin` metres back north of the line.
// With a `focus` object the camera follows that instead of the player: it is kept between the
// friends' front (the player or the robot at war furthest south) and the enemy nearest to it,
// so the fight itself fills the picture. A camera tour (higher priority) still takes the view over.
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
    // What the battle view follows; none: the player.
    host::Ref<host::GameObject> focus;
    // The focus lies this fraction of the way from the front to the nearest enemy ...
    float enemyShare = 0.5f;
    // ... but never more than this many metres south of the front, so the front stays in view.
    float maxLead = 16;
    // How quickly the focus catches up (per second; 0: at once).
    float followRate = 3;

    // Whether the battle view is wanted for a player at z, given whether it is on now.
    bool Wanted(float z, bool on) const { return on ? z < lineZ + margin : z < lineZ; }
    // Where the focus wants to be, for a front and the enemy nearest to it (if any).
    host::Vec3 FocusPoint(host::Vec3 front, const host::Vec3* enemy) const;

    void OnTick() override;

    MECH_FIELDS(BattleCamera, host::Component, MECH_FIELD(battleCam), MECH_FIELD(lineZ), MECH_FIELD(margin),
                MECH_FIELD(focus), MECH_FIELD(enemyShare), MECH_FIELD(maxLead), MECH_FIELD(followRate))
};
