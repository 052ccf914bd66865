/*
 * Synthesises the game's sounds from lists of tones instead of loading recordings. Build renders
 * one clip for each name in All and adds it to the bank, after which Play asks for it by that
 * name. The tones of a clip have their own start times, so those that start together form a chord
 * or a layered noise, and staggered ones form a run. A new sound needs its name, its place in All
 * and its clip in Build.
 */
#include "shell/Sounds.h"

#include <vector>

#include "host/audio/Audio.h"
#include "host/audio/Synth.h"

namespace {

using host::Synth;
using host::Tone;
using host::Wave;

// In MIDI numbering 69 is the A at 440 Hz and 12 steps make an octave; the result fills a tone's
// two frequency places.
float N(int midi) {
    return Synth::Note(midi);
}

// A quiet eight-second loop in A minor at 120 beats a minute: a soft pad on each chord, a
// round bass on the beats and a plucked arpeggio above. Every note ends inside the loop, so it
// runs on without a seam.
host::SoundClip MusicLoop() {
    std::vector<Tone> tones{{Wave::Sine, 0, 0, 0, 8.0f, 0}};  // silent, it sets the loop's length
    // Each row holds the three MIDI notes of one bar's chord: 57, 60, 64 are A, C, E.
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};  // Am F C G
    // The chord roots, an octave below the pad, except 48, which is the pad's own C.
    const int bass[4] = {45, 41, 48, 43};
    for (int bar = 0; bar < 4; ++bar) {
        // A bar is four beats of half a second, so the bars start at 0, 2, 4 and 6 seconds. The
        // last pad and bass notes end at 7.95 and the last plucked one at 6 + 1.75 + 0.24 = 7.99;
        // a longer note would pass the loop's end.
        const float at = float(bar) * 2.0f;
        for (int note : chords[bar])
            tones.push_back({Wave::Triangle, N(note), N(note), at, 1.95f, 0.16f, 0.35f, 1.2f, 0.6f});
        for (int beat = 0; beat < 4; ++beat)
            tones.push_back({Wave::Sine, N(bass[bar]), N(bass[bar]), at + float(beat) * 0.5f, 0.45f, 0.5f,
                             0.01f, 2.5f, 0});
        // Positions within the chord, so only 0 to 2 are valid. Over the first chord, one octave
        // up, they give 69, 72, 76, 72, 69, 76, 72, 76.
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int step = 0; step < 8; ++step) {
            const int note = chords[bar][pattern[step]] + 12;
            tones.push_back(
                {Wave::Sine, N(note), N(note), at + float(step) * 0.25f, 0.24f, 0.18f, 0.004f, 3, 0});
        }
    }
    return Synth::Render(tones, 0.9f, 1, 0.22f);
}

}  // namespace

const std::array<std::string_view, 19>& Sounds::All() {
    // The size is fixed by the type: an extra name does not compile, but a removed one leaves an
    // empty view at the end unless 19 is lowered too.
    static const std::array<std::string_view, 19> all{
        Button,     Pay,       PartCreate,   Merge,     RobotReady, StationButton, Door,
        ShotPlayer, ShotRobot, ShotInfantry, ShotHeavy, ShotTank,   Hit,           Explosion,
        Pickup,     Upgrade,   Win,          Lose,      Music};
    return all;
}

bool Sounds::Play(const char* name, float gain) {
    return host::Audio::Play(name, gain);
}

// After the wave, a tone gives its start and end frequency, its start time, its length and its
// strength; noise has no pitch and takes zeros. Equal frequencies hold a note, different ones
// slide: the button goes from 880 to 1320 in 0.07 seconds.
void Sounds::Build(host::SoundBank& bank) {
    // Interface: short, bright and soft-edged.
    bank.Add(Button, Synth::Render({{Wave::Sine, 880, 1320, 0, 0.07f, 1, 0.002f, 2}}, 0.9f, 2, 0.45f));
    bank.Add(Pay, Synth::Render({{Wave::Square, N(88), N(88), 0, 0.05f, 0.5f, 0.002f, 2, 0.5f},
                                 {Wave::Sine, N(95), N(95), 0.035f, 0.09f, 1, 0.002f, 2}},
                                0.9f, 3, 0.22f));
    bank.Add(Pickup, Synth::Render({{Wave::Square, N(83), N(83), 0, 0.06f, 0.5f, 0.002f, 1.5f, 0.6f},
                                    {Wave::Square, N(88), N(88), 0.06f, 0.22f, 0.5f, 0.002f, 2, 0.6f}},
                                   0.9f, 3, 0.3f));
    // Factory: parts, merges, the station buttons and the doors.
    bank.Add(PartCreate, Synth::Render({{Wave::Triangle, N(67), N(67), 0, 0.1f, 1, 0.003f, 2},
                                        {Wave::Triangle, N(71), N(71), 0.07f, 0.1f, 1, 0.003f, 2},
                                        {Wave::Triangle, N(74), N(74), 0.14f, 0.18f, 1, 0.003f, 2}},
                                       0.9f, 2, 0.4f));
    bank.Add(Merge, Synth::Render({{Wave::Noise, 0, 0, 0, 0.08f, 0.6f, 0.001f, 3, 0.6f},
                                   {Wave::Square, 180, 90, 0, 0.12f, 0.5f, 0.002f, 2, 0.8f}},
                                  0.9f, 3, 0.35f));
    // The saw tone climbs an octave in 0.25 seconds, and the first of two notes enters at 0.2,
    // before it is done.
    bank.Add(RobotReady, Synth::Render({{Wave::Saw, 220, 440, 0, 0.25f, 0.5f, 0.02f, 1, 0.85f},
                                        {Wave::Triangle, N(76), N(76), 0.2f, 0.12f, 1, 0.003f, 2},
                                        {Wave::Triangle, N(83), N(83), 0.3f, 0.25f, 1, 0.003f, 2}},
                                       0.9f, 2, 0.4f));
    // 780 is twice the 390 on which the first slide ends, so the second tone sits an octave above
    // it.
    bank.Add(StationButton, Synth::Render({{Wave::Sine, 520, 390, 0, 0.12f, 1, 0.002f, 2},
                                           {Wave::Sine, 780, 780, 0.08f, 0.16f, 0.5f, 0.002f, 2}},
                                          0.9f, 2, 0.4f));
    bank.Add(Door, Synth::Render({{Wave::Saw, 70, 55, 0, 0.9f, 0.6f, 0.08f, 1.5f, 0.95f},
                                  {Wave::Noise, 0, 0, 0, 0.9f, 0.4f, 0.1f, 1.5f, 0.97f}},
                                 0.9f, 2, 0.35f));
    // Battle: one sound per kind of gun, a hit and an explosion; the guns that fire in bursts
    // are quieter and capped in voices.
    bank.Add(ShotPlayer, Synth::Render({{Wave::Square, 900, 220, 0, 0.08f, 0.6f, 0.001f, 2, 0.4f},
                                        {Wave::Noise, 0, 0, 0, 0.06f, 0.5f, 0.001f, 3, 0.3f}},
                                       0.9f, 3, 0.22f));
    bank.Add(ShotRobot, Synth::Render({{Wave::Square, 1300, 500, 0, 0.06f, 0.6f, 0.001f, 2, 0.5f},
                                       {Wave::Noise, 0, 0, 0, 0.04f, 0.4f, 0.001f, 3, 0.4f}},
                                      0.9f, 4, 0.14f));
    bank.Add(ShotInfantry, Synth::Render({{Wave::Noise, 0, 0, 0, 0.07f, 1, 0.001f, 3, 0.5f},
                                          {Wave::Square, 400, 150, 0, 0.05f, 0.3f, 0.001f, 2, 0.6f}},
                                         0.9f, 4, 0.14f));
    bank.Add(ShotHeavy, Synth::Render({{Wave::Noise, 0, 0, 0, 0.12f, 1, 0.001f, 2.5f, 0.7f},
                                       {Wave::Square, 220, 70, 0, 0.1f, 0.5f, 0.001f, 2, 0.7f}},
                                      0.9f, 3, 0.2f));
    bank.Add(ShotTank, Synth::Render({{Wave::Noise, 0, 0, 0, 0.35f, 1, 0.002f, 2, 0.9f},
                                      {Wave::Sine, 110, 40, 0, 0.3f, 0.8f, 0.002f, 2}},
                                     0.9f, 2, 0.35f));
    bank.Add(Hit, Synth::Render({{Wave::Noise, 0, 0, 0, 0.05f, 1, 0.001f, 3, 0.3f},
                                 {Wave::Triangle, 300, 200, 0, 0.05f, 0.5f, 0.001f, 2}},
                                0.9f, 4, 0.16f));
    // Three layers start together: the long noise, a falling low tone and a 0.15 second burst that
    // adds weight to the onset.
    bank.Add(Explosion, Synth::Render({{Wave::Noise, 0, 0, 0, 0.9f, 1, 0.004f, 2.5f, 0.94f},
                                       {Wave::Sine, 90, 30, 0, 0.6f, 0.9f, 0.004f, 2},
                                       {Wave::Noise, 0, 0, 0, 0.15f, 0.5f, 0.001f, 3, 0.5f}},
                                      0.9f, 3, 0.45f));
    // Progress: upgrades, the win and the loss.
    bank.Add(Upgrade, Synth::Render({{Wave::Triangle, N(72), N(72), 0, 0.12f, 1, 0.004f, 1.5f},
                                     {Wave::Triangle, N(76), N(76), 0.09f, 0.12f, 1, 0.004f, 1.5f},
                                     {Wave::Triangle, N(79), N(79), 0.18f, 0.12f, 1, 0.004f, 1.5f},
                                     {Wave::Triangle, N(84), N(84), 0.27f, 0.35f, 1, 0.004f, 2}},
                                    0.9f, 2, 0.4f));
    // Three notes follow end to end, 0.15 seconds each, and the chord enters at 0.45 as the third
    // stops; its tones end at 1.35 seconds.
    bank.Add(Win, Synth::Render({{Wave::Square, N(72), N(72), 0, 0.15f, 0.5f, 0.005f, 1.5f, 0.6f},
                                 {Wave::Square, N(76), N(76), 0.15f, 0.15f, 0.5f, 0.005f, 1.5f, 0.6f},
                                 {Wave::Square, N(79), N(79), 0.3f, 0.15f, 0.5f, 0.005f, 1.5f, 0.6f},
                                 {Wave::Triangle, N(84), N(84), 0.45f, 0.9f, 1, 0.01f, 1.5f},
                                 {Wave::Triangle, N(76), N(76), 0.45f, 0.9f, 0.6f, 0.01f, 1.5f},
                                 {Wave::Triangle, N(79), N(79), 0.45f, 0.9f, 0.6f, 0.01f, 1.5f}},
                                0.9f, 1, 0.5f));
    // Each note slides down, the first two by one semitone and the last by five, from 60 to 55.
    bank.Add(Lose, Synth::Render({{Wave::Triangle, N(67), N(66), 0, 0.3f, 1, 0.01f, 1.2f},
                                  {Wave::Triangle, N(63), N(62), 0.3f, 0.3f, 1, 0.01f, 1.2f},
                                  {Wave::Triangle, N(60), N(55), 0.6f, 0.9f, 1, 0.01f, 1.5f}},
                                 0.9f, 1, 0.5f));
    bank.Add(Music, MusicLoop());
}
