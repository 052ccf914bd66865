// The virtual cameras aimed at the level's places (stations, buttons, upgrade zones, the helper)
// and the short camera tours: after an upgrade (UpgradePan), in the first tutorial (TutorialPan)
// and once at the start of the second tutorial (CameraPanTutorial2). A camera switched on takes
// the view, blending to it; switched off, the view blends back to the follow camera (cineCam).
// During a tour the player is locked through PlayerControllerActor::canMove; every delay is a
// timer tween, so killing all tweens cancels a running tour; a level's start ends any tour.
#pragma once

#include "framework/Manager.h"
#include "host/camera/VirtualCamera.h"

namespace Game::Managers {

class CameraManager : public Vantoro::ManagerFramework::Manager<CameraManager> {
public:
    host::Ref<host::VirtualCamera> cineCam;
    host::Ref<host::VirtualCamera> gymAreaCam;
    host::Ref<host::VirtualCamera> shootingAreaCam;
    host::Ref<host::VirtualCamera> helperCam;
    host::Ref<host::VirtualCamera> attackFieldCam;
    host::Ref<host::VirtualCamera> trainButtonCam;
    host::Ref<host::VirtualCamera> polygonButtonCam;
    host::Ref<host::VirtualCamera> attackFieldButtonCam;
    host::Ref<host::VirtualCamera> upgradePolygonButtonCam;
    host::Ref<host::VirtualCamera> upgradeGymButtonCam;
    host::Ref<host::VirtualCamera> upgradeAttackFieldButtonCam;

    // Aims every camera at its place in the current level (cineCam at the player).
    void CameraReset();
    // 0 gym, 1 polygon (the player stopped and halted; free again 1 s after the camera is off),
    // 2 helper, 3 attack field; any other value does nothing.
    void UpgradePan(int gymPolyHelperAttack, float duration);
    // 0 to 5: the gym, polygon and war buttons, the gym, polygon and attack field upgrade zones;
    // 4 s on the camera, then 1 s more before the player may move. Other values do nothing.
    void TutorialPan(int trainShootAttackGymZonePolygonZoneAttackfieldZone);
    // The second tutorial's 12-second tour: the helper, then the three upgrade zones.
    void CameraPanTutorial2();
    // Switches every tour camera off, so the follow camera leads again: a level that begins
    // stops every tween, a running tour's waits with them, which would leave its camera on.
    void EndTours();

    // Takes over its begin hook, so it never listens; the begin aims the cameras 0.1 s in.
    CameraManager() { TakeOver(Hook::Begin); }

    MECH_FIELDS(CameraManager, Vantoro::ManagerFramework::Manager<CameraManager>, MECH_FIELD(cineCam),
                MECH_FIELD(gymAreaCam), MECH_FIELD(shootingAreaCam), MECH_FIELD(helperCam),
                MECH_FIELD(attackFieldCam), MECH_FIELD(trainButtonCam), MECH_FIELD(polygonButtonCam),
                MECH_FIELD(attackFieldButtonCam), MECH_FIELD(upgradePolygonButtonCam),
                MECH_FIELD(upgradeGymButtonCam), MECH_FIELD(upgradeAttackFieldButtonCam))

protected:
    void MB_Begin() override;

private:
    // "Stopping" the player: "Run" off and movement locked; halting also zeroes its velocity.
    static void StopPlayer(bool halt);
    static void FreePlayer();
    static void Switch(const host::Ref<host::VirtualCamera>& camera, bool on);
    // The second tutorial's entrance: the helper (and its arrow) pops in; returns its pad, the
    // first child of the helper's parent (none without a level or a helper). Then the pad.
    host::Ref<host::GameObject> PopInHelper();
    void PopInPad(host::GameObject* pad);
};

}  // namespace Game::Managers
