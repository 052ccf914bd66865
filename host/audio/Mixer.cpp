/*
 * Keeps the list of playing voices and sums them into the output buffer. Play decides which voice
 * gives way when a limit is reached; Mix advances each voice, drops the finished ones and sends
 * the sum through the limiter. Every method that touches the voices or the volume takes the same
 * mutex, so a change falls between two Mix calls and never inside one.
 */
#include "host/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace host {

int Mixer::Play(std::shared_ptr<const SoundClip> clip, float gain, bool loop) {
    if (!clip || clip->samples.empty()) return 0;
    std::lock_guard lock(mutex_);
    // The clip's own limit: its oldest voice takes the new start.
    auto sameClip = [&](const Voice& v) { return v.clip == clip; };
    const int playing = int(std::count_if(voices_.begin(), voices_.end(), sameClip));
    auto oldest = [&](auto pred) {
        auto found = voices_.end();
        for (auto it = voices_.begin(); it != voices_.end(); ++it)
            if (pred(*it) && (found == voices_.end() || it->started < found->started)) found = it;
        return found;
    };
    // A limit below 1 counts as 1, so a clip can always play. With a limit of 2 and two voices
    // playing, the older is dropped and the count stays at 2.
    if (playing >= std::max(1, clip->maxVoices)) {
        voices_.erase(oldest(sameClip));
    } else if (int(voices_.size()) >= kMaxVoices) {
        auto victim = oldest([](const Voice& v) { return !v.loop; });
        if (victim == voices_.end()) return 0;  // every voice is a loop: keep them
        voices_.erase(victim);
    }
    Voice v;
    v.id = nextId_++;
    if (nextId_ <= 0) nextId_ = 1;
    v.clip = std::move(clip);
    v.gain = std::max(0.0f, gain);
    v.loop = loop;
    // Age comes from this counter and not from the ids, which can start over at 1.
    v.started = ++starts_;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void Mixer::Stop(int voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::SetGain(int voice, float gain) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.gain = std::max(0.0f, gain);
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool Mixer::IsPlaying(int voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return int(voices_.size());
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::SetMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool Mixer::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

float Mixer::Limit(float x) {
    constexpr float kKnee = 0.75f;
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // The curve leaves the knee with slope 1, so there is no audible corner. An input of 1 gives
    // 0.75 + 0.25 * tanh(1), about 0.94.
    const float bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
    return std::copysign(std::min(bent, 1.0f), x);
}

void Mixer::Mix(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    std::lock_guard lock(mutex_);
    scratch_.assign(size_t(frames), 0.0f);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        const float g = v.gain * v.clip->volume;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= s.size()) {
                if (!v.loop) break;
                // Play refuses empty clips, so sample 0 exists.
                v.position = 0;
            }
            scratch_[size_t(i)] += s[v.position++] * g;
        }
    }
    // A one-shot voice goes in the same call that mixes its last sample.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->samples.size(); });
    // Applied after the voices have advanced, so muted music keeps its place.
    const float master = muted_ ? 0.0f : master_;
    for (int i = 0; i < frames; ++i) {
        const float y = Limit(scratch_[size_t(i)] * master);
        for (int c = 0; c < channels; ++c) out[size_t(i) * size_t(channels) + size_t(c)] = y;
    }
}

}  // namespace host
