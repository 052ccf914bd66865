// One sound: mono samples at the mixer's rate, its own loudness and how many of it may sound at
// once (a new voice beyond that takes over the oldest one, so a burst of shots stays a burst).
#pragma once

#include <vector>

namespace host {

struct SoundClip {
    static constexpr int kSampleRate = 44100;

    std::vector<float> samples;  // -1 to 1
    float volume = 1;
    int maxVoices = 4;

    float seconds() const { return float(samples.size()) / float(kSampleRate); }
};

}  // namespace host
