// Plays the nine preset haptic patterns on the device, so that game code never calls the
// haptics back end itself.
#pragma once

#include "framework/Manager.h"
#include "host/services/Haptics.h"

namespace Vantoro::Managers {

class VibrationManager : public ManagerFramework::Manager<VibrationManager> {
public:
    virtual void TriggerSelection();
    virtual void TriggerSuccess();
    virtual void TriggerWarning();
    virtual void TriggerFailure();
    virtual void TriggerRigidImpact();
    virtual void TriggerSoftImpact();
    virtual void TriggerLightImpact();
    virtual void TriggerMediumImpact();
    virtual void TriggerHeavyImpact();

protected:
    // Plays the preset; true when a back end took it (otherwise a debug line while logging is on).
    bool Play(host::HapticPreset preset);
};

}  // namespace Vantoro::Managers
