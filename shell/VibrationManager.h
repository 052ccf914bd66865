// Plays the nine preset haptic patterns on the device, so that game code never calls the
// haptics back end itself.
#pragma once

#include "framework/Manager.h"
#include "host/services/Haptics.h"

namespace Vantoro::Managers {

class VibrationManager : public ManagerFramework::Manager<VibrationManager> {
public:
    // Off (the player's setting), no pattern plays.
    bool enabled = true;

    virtual void TriggerSelection();
    virtual void TriggerSuccess();
    virtual void TriggerWarning();
    virtual void TriggerFailure();
    virtual void TriggerRigidImpact();
    virtual void TriggerSoftImpact();
    virtual void TriggerLightImpact();
    virtual void TriggerMediumImpact();
    virtual void TriggerHeavyImpact();

    MECH_FIELDS(VibrationManager, ManagerFramework::Manager<VibrationManager>, MECH_FIELD(enabled))

protected:
    // Plays the preset; true when a back end took it; nothing while disabled (otherwise a debug line while
    // logging is on).
    bool Play(host::HapticPreset preset);
};

}  // namespace Vantoro::Managers
