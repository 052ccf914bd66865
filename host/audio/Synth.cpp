/*
 * Renders a list of tones into one clip. Render sizes the buffer to the latest tone end, then adds
 * each tone to what is there: Oscillator gives the raw wave, a one-pole low-pass smooths it and
 * the envelope shapes it. Scaling to the peak comes last, because only the finished sum shows how
 * loud overlapping tones get.
 */
#include "host/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace host {

namespace {
float Oscillator(Wave wave, double phase, uint32_t& noise) {
    const double frac = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return float(std::sin(2 * std::numbers::pi * frac));
        case Wave::Triangle:
            return float(frac < 0.5 ? 4 * frac - 1 : 3 - 4 * frac);
        case Wave::Square:
            return frac < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw:
            return float(2 * frac - 1);
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2,
            // shifted to -1 to just under 1.
            return float(noise >> 8) / float(1u << 23) - 1.0f;
    }
    return 0;
}
}  // namespace

float Synth::Note(int midi) {
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

SoundClip Synth::Render(const std::vector<Tone>& tones, float peak, int maxVoices, float volume) {
    constexpr float kRate = float(SoundClip::kSampleRate);
    float length = 0;
    for (const Tone& t : tones) length = std::max(length, t.start + t.duration);
    SoundClip clip;
    clip.maxVoices = maxVoices;
    clip.volume = volume;
    clip.samples.assign(size_t(std::ceil(length * kRate)), 0.0f);

    uint32_t noise = 0x2545F491u;
    for (const Tone& t : tones) {
        if (t.duration <= 0) continue;
        const size_t first = size_t(std::max(0.0f, t.start) * kRate);
        const size_t count = size_t(t.duration * kRate);
        const float attack = std::clamp(t.attack, 1.0f / kRate, t.duration);
        // Without two positive pitches there is no ratio to glide by, so the pitch stays at
        // startHz.
        const double ratio = t.startHz > 0 && t.endHz > 0 ? double(t.endHz) / double(t.startHz) : 1.0;
        const float smoothing = std::clamp(1.0f - t.lowpass, 0.01f, 1.0f);
        // Applied count times, this factor makes up the whole ratio: 440 to 880 Hz over 0.2 s
        // takes the 8820th root of 2.
        const double glide = std::pow(ratio, 1.0 / double(std::max<size_t>(count, 1)));
        double hz = t.startHz;
        double phase = 0;
        float filtered = 0;
        for (size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
            const float at = float(i) / kRate;
            phase += hz / double(kRate);
            hz *= glide;
            float envelope =
                at < attack
                    ? at / attack
                    : std::pow(1.0f - (at - attack) / std::max(t.duration - attack, 1e-6f), t.decayCurve);
            const float raw = Oscillator(t.wave, phase, noise);
            filtered += smoothing * (raw - filtered);
            clip.samples[first + i] += filtered * envelope * t.gain;
        }
    }
    float loudest = 0;
    for (float s : clip.samples) loudest = std::max(loudest, std::fabs(s));
    // A silent clip stays as it is, as scaling would divide by zero.
    if (loudest > 0)
        for (float& s : clip.samples) s *= peak / loudest;
    return clip;
}

}  // namespace host
