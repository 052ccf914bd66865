// Makes sound clips from code: a clip is a list of tones, each a waveform gliding from one
// pitch to another under an attack-and-decay envelope, optionally softened by a low-pass filter.
// Noise comes from a fixed seed, so the same recipe always gives the same samples.
//
//   SoundClip coin = Synth::Render({{Wave::Square, 988, 988, 0.00f, 0.06f, 0.5f},
//                                   {Wave::Square, 1319, 1319, 0.06f, 0.20f, 0.5f}});
#pragma once

#include <initializer_list>
#include <vector>

#include "host/audio/SoundClip.h"
#include "host/core/EnumNames.h"

namespace host {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
MECH_ENUM_NAMES(Wave, Sine, Triangle, Square, Saw, Noise)

struct Tone {
    Wave wave = Wave::Sine;
    float startHz = 440;
    float endHz = 440;  // the pitch glides exponentially from startHz to endHz
    float start = 0;    // seconds into the clip
    float duration = 0.1f;
    float gain = 1;
    float attack = 0.005f;  // seconds up to full gain; the rest decays to silence
    float decayCurve = 2;   // 1 decays linearly, higher values fall faster at first
    float lowpass = 0;      // 0 leaves the tone as it is; towards 1 ever softer (noise becomes a rumble)
};

class Synth {
public:
    // The tones summed, then scaled so that the loudest sample reaches `peak`.
    static SoundClip Render(const std::vector<Tone>& tones, float peak = 0.9f, int maxVoices = 4,
                            float volume = 1);
    static SoundClip Render(std::initializer_list<Tone> tones, float peak = 0.9f, int maxVoices = 4,
                            float volume = 1) {
        return Render(std::vector<Tone>(tones), peak, maxVoices, volume);
    }
    // Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
    static float Note(int midi);
};

}  // namespace host
