/*
 * Holds the process-wide sound state and passes requests by name through the bank to the mixer.
 * The wanted music is remembered apart from its voice, so it can be chosen while the output is
 * closed and starts when it opens.
 */
#include "host/audio/Audio.h"

namespace host {

namespace {
struct State {
    SoundBank bank;
    Mixer mixer;
    std::string music;
    float musicGain = 1;
    int musicVoice = 0;
    bool open = false;
    bool muted = false;
    int64_t requests = 0;
    int64_t played = 0;
};

State& S() {
    // Built on first use, so callers need no set-up step.
    static State s;
    return s;
}

void StartMusic(State& s) {
    if (s.musicVoice) s.mixer.Stop(s.musicVoice);
    s.musicVoice = 0;
    if (s.open && !s.music.empty()) s.musicVoice = s.mixer.Play(s.bank.Find(s.music), s.musicGain, true);
}
}  // namespace

SoundBank& Audio::bank() {
    return S().bank;
}

Mixer& Audio::mixer() {
    return S().mixer;
}

bool Audio::Play(std::string_view name, float gain) {
    State& s = S();
    // Counted before the checks, so silent runs still show what was asked for.
    ++s.requests;
    if (!s.open || s.muted) return false;
    if (!s.mixer.Play(s.bank.Find(name), gain)) return false;
    ++s.played;
    return true;
}

void Audio::SetMusic(std::string_view name, float gain) {
    State& s = S();
    // The same name with the output open but no voice falls through and tries to start again.
    if (s.music == name && (s.musicVoice || !s.open)) {
        s.musicGain = gain;
        if (s.musicVoice) s.mixer.SetGain(s.musicVoice, gain);
        return;
    }
    s.music = std::string(name);
    s.musicGain = gain;
    StartMusic(s);
}

const std::string& Audio::music() {
    return S().music;
}

void Audio::SetMuted(bool muted) {
    S().muted = muted;
    S().mixer.SetMuted(muted);
}

bool Audio::muted() {
    return S().muted;
}

void Audio::SetOutputOpen(bool open) {
    State& s = S();
    // A repeated report must not restart the music.
    if (s.open == open) return;
    s.open = open;
    if (open) {
        StartMusic(s);
    } else {
        s.mixer.StopAll();
        s.musicVoice = 0;
    }
}

bool Audio::outputOpen() {
    return S().open;
}

int64_t Audio::requests() {
    return S().requests;
}

int64_t Audio::played() {
    return S().played;
}

}  // namespace host
