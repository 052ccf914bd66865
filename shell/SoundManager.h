// The game's sound: fills the sound bank (Sounds) once an audio output is open, keeps the music
// loop going and plays the shell's own cues (buttons, the win, the loss, pause). Game code plays
// its cues itself by name (host::Audio::Play). Headless there is no output: nothing is made or
// played, and the counters show what was asked for.
#pragma once

#include <cstdint>

#include "framework/Manager.h"
#include "host/core/Value.h"
#include "shell/OnOffSwitch.h"

namespace Vantoro::Managers {

class SoundManager : public ManagerFramework::Manager<SoundManager> {
public:
    OnOffSwitch music = OnOffSwitch::On;
    float musicVolume = 1;
    // The music's share of musicVolume while the game is paused.
    float pausedMusicVolume = 0.35f;

    // Copied from host::Audio after each frame, for the dump and the inspector.
    bool outputOpen = false;
    int32_t soundsRequested = 0;
    int32_t soundsPlayed = 0;

    MECH_FIELDS(SoundManager, ManagerFramework::Manager<SoundManager>, MECH_FIELD(music),
                MECH_FIELD(musicVolume), MECH_FIELD(pausedMusicVolume), MECH_FIELD(outputOpen),
                MECH_FIELD(soundsRequested), MECH_FIELD(soundsPlayed))

protected:
    void MB_Begin() override;
    void MB_Listen(bool status) override;
    void MB_LateTick() override;

private:
    void OnButton(const host::Args& args);
    void OnPause(const host::Args& args);
    void OnResume(const host::Args& args);
    void OnGameOver(const host::Args& args);
};

}  // namespace Vantoro::Managers
