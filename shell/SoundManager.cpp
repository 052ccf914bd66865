/*
 * Ties each cue to a bus event: the three menu clicks and the game's end come from GameManager,
 * pause and resume from PauseManager. Handlers pass a sound name, and for the music a volume,
 * straight to host::Audio and keep no playback state. The public settings are read when an event
 * arrives, so a changed volume takes effect at the next pause or resume.
 */
#include "shell/SoundManager.h"

#include <limits>

#include "host/audio/Audio.h"
#include "shell/GameManager.h"
#include "shell/PauseManager.h"
#include "shell/ShellEvents.h"
#include "shell/Sounds.h"

namespace Vantoro::Managers {

namespace {
// Caps the 64-bit counters at the top: 3,000,000,000 becomes 2,147,483,647 instead of wrapping to
// a negative number.
int32_t Count(int64_t n) {
    return n > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(n);
}
}  // namespace

void SoundManager::MB_Begin() {
    // Made only where it can be heard: a headless run spends nothing on it.
    if (host::Audio::outputOpen() && host::Audio::bank().empty()) Sounds::Build(host::Audio::bank());
    host::Audio::SetMusic(ToBool(music) ? Sounds::Music : "", musicVolume);
}

void SoundManager::MB_Listen(bool status) {
    if (!status) return;
    for (const ShellEvents::EventName* click :
         {&ShellEvents::BtnClick_Play, &ShellEvents::BtnClick_Continue, &ShellEvents::BtnClick_Retry})
        On<&SoundManager::OnButton>(GameManager::Instance, *click);
    On<&SoundManager::OnPause>(PauseManager::Instance, ShellEvents::GamePaused);
    On<&SoundManager::OnResume>(PauseManager::Instance, ShellEvents::GameResumed);
    On<&SoundManager::OnGameOver>(GameManager::Instance, ShellEvents::GameStatus_GameOver);
}

void SoundManager::MB_LateTick() {
    outputOpen = host::Audio::outputOpen();
    soundsRequested = Count(host::Audio::requests());
    soundsPlayed = Count(host::Audio::played());
}

void SoundManager::OnButton(const host::Args&) {
    host::Audio::Play(Sounds::Button);
}

void SoundManager::OnPause(const host::Args& args) {
    OnButton(args);
    // With the defaults the loop drops to 1 * 0.35 = 0.35. OnResume sets musicVolume afresh, so
    // repeated pauses never compound.
    if (ToBool(music)) host::Audio::SetMusic(Sounds::Music, musicVolume * pausedMusicVolume);
}

void SoundManager::OnResume(const host::Args& args) {
    OnButton(args);
    if (ToBool(music)) host::Audio::SetMusic(Sounds::Music, musicVolume);
}

void SoundManager::OnGameOver(const host::Args& args) {
    host::Audio::Play(host::Arg(args, 0).AsBool() ? Sounds::Win : Sounds::Lose);
}

}  // namespace Vantoro::Managers
