/*
 * Opens an SDL audio device whose callback pulls stereo float samples from Audio's mixer. A
 * nonzero device_ means open, which makes repeated Open and Close calls harmless. When the device
 * cannot be opened, the audio subsystem is shut down again, so each successful init is matched by
 * one quit.
 */
#include "host/render/AudioOutput.h"

#include <SDL.h>

#include <string>

#include "host/audio/Audio.h"
#include "host/core/Log.h"

namespace host {

namespace {
// SDL calls this on its own audio thread. A frame is two floats, so 4096 bytes are 512 frames.
void MixInto(void*, Uint8* stream, int bytes) {
    constexpr int kChannels = 2;
    const int frames = bytes / int(sizeof(float) * kChannels);
    Audio::mixer().Mix(reinterpret_cast<float*>(stream), frames, kChannels);
}
}  // namespace

bool AudioOutput::Open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("sound: no audio (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = SoundClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: a shot sounds with its flash
    want.callback = MixInto;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
    if (!device_) {
        Log::Info(std::string("sound: no audio device (") + SDL_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Audio::SetOutputOpen(true);
    // SDL opens devices paused; the callback starts running here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
    Audio::SetOutputOpen(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace host
