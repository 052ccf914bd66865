// The program's sound: one sound bank and one mixer for the whole process, and the small
// interface the game plays sounds through, by name. Nothing sounds until an output (the
// window's audio device) says it is open: headless runs and tests play nothing and need no
// device, and a machine without one runs silent.
//
//   host::Audio::Play("pay");
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/audio/Mixer.h"
#include "host/audio/SoundBank.h"

namespace host {

class Audio {
public:
    static SoundBank& bank();
    static Mixer& mixer();

    // Plays the bank's clip once; false (and nothing sounds) while no output is open, while
    // muted, or for a name the bank lacks.
    static bool Play(std::string_view name, float gain = 1);
    // The clip that loops under everything while an output is open (it starts when one opens);
    // an empty name stops it. The same name again with another gain changes only its loudness.
    static void SetMusic(std::string_view name, float gain = 1);
    static const std::string& music();

    // Muted, nothing new starts and the output is silent.
    static void SetMuted(bool muted);
    static bool muted();

    // The output reports whether it is open; closing stops every voice.
    static void SetOutputOpen(bool open);
    static bool outputOpen();

    // Play requests since start-up, and how many of them sounded.
    static int64_t requests();
    static int64_t played();
};

}  // namespace host
