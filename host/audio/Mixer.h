// Mixes the playing voices into an interleaved float buffer for the audio output. A voice plays
// one clip once or in a loop at a gain; each clip has its own limit of voices at once; the sum
// goes through a soft limiter, so many voices together never clip. Thread-safe: the game starts
// and stops voices while the output's thread mixes.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "host/audio/SoundClip.h"

namespace host {

class Mixer {
public:
    static constexpr int kMaxVoices = 32;

    // Starts a voice; 0 when none started (no clip, or an empty one). With every voice busy the
    // oldest one-shot voice gives way.
    int Play(std::shared_ptr<const SoundClip> clip, float gain = 1, bool loop = false);
    void Stop(int voice);
    // A playing voice's new gain (the music turned down during a pause, say).
    void SetGain(int voice, float gain);
    void StopAll();
    bool IsPlaying(int voice) const;
    int voiceCount() const;

    // 0 to 1; muted, the voices go on and the output is silent.
    void SetMasterVolume(float volume);
    float masterVolume() const;
    void SetMuted(bool muted);
    bool muted() const;

    // Adds nothing: writes `frames` frames of `channels` interleaved samples (mono voices on
    // every channel) and advances the voices.
    void Mix(float* out, int frames, int channels);

    // The limiter's curve: linear up to 0.75, then bending smoothly towards 1, never past it.
    static float Limit(float x);

private:
    struct Voice {
        int id = 0;
        std::shared_ptr<const SoundClip> clip;
        size_t position = 0;
        float gain = 1;
        bool loop = false;
        uint64_t started = 0;
    };

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    int nextId_ = 1;
    uint64_t starts_ = 0;
    float master_ = 1;
    bool muted_ = false;
};

}  // namespace host
