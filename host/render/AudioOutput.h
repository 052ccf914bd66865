// The window's audio output: an SDL audio device whose callback mixes host::Audio's voices.
// When no device can be opened the game runs silent (one line says why).
#pragma once

#include <cstdint>

namespace host {

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput() { Close(); }
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // True when a device is open and playing.
    bool Open();
    void Close();
    bool open() const { return device_ != 0; }

private:
    uint32_t device_ = 0;
};

}  // namespace host
