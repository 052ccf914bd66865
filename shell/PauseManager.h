// Pauses a level in play when the window loses the focus, on Escape or on the pause button, and
// shows the pause panel; Resume (its button, or Escape again) goes on where the game stopped.
// While the settings panel is open, Escape is its own (it closes the panel) and pauses nothing.
// While paused the world holds its simulated time (host::World::SetPaused): tweens, timers,
// routines, physics, navigation and animation all wait. Publishes "GamePaused" and
// "GameResumed" on its bus.
#pragma once

#include "framework/Manager.h"
#include "host/ui/Button.h"
#include "shell/OnOffSwitch.h"

namespace Vantoro::Managers {

class PauseManager : public ManagerFramework::Manager<PauseManager> {
public:
    // Reads the focus and Escape after the UI has taken this frame's clicks.
    static constexpr int kInputOrder = 200;

    host::Ref<host::GameObject> pnl_Pause;
    host::Ref<host::Button> btn_Pause;   // on the in-game menu
    host::Ref<host::Button> btn_Resume;  // on the pause panel
    OnOffSwitch pauseOnFocusLoss = OnOffSwitch::On;

    bool IsPaused() const { return isPaused; }
    // Pauses while a level is being played (started and not over); false when it did not.
    virtual bool Pause();
    virtual void Resume();

    MECH_FIELDS(PauseManager, ManagerFramework::Manager<PauseManager>, MECH_FIELD(pnl_Pause),
                MECH_FIELD(btn_Pause), MECH_FIELD(btn_Resume), MECH_FIELD(pauseOnFocusLoss),
                MECH_FIELD(isPaused))

protected:
    void MB_Init() override;
    void MB_Listen(bool status) override;
    void MB_OnDestroyed() override;

    bool isPaused = false;

private:
    void ReadInput();
    void OnGameStatusChange(const host::Args& args);

    int inputHook_ = 0;
};

}  // namespace Vantoro::Managers
