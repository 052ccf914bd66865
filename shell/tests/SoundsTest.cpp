// The game's sound set: every name has its clip, effects are short and soft-edged, the music
// loop joins without a click, and a battle's worth of shots together never clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/audio/Mixer.h"
#include "shell/Sounds.h"

namespace {

// Builds the sound bank and checks it in two ways: clip by clip, for names, loudness, edges and
// length, and then as a dense mix played through a Mixer. The first test goes through Sounds::All,
// so a newly listed sound is covered without touching the test. The second renders block by block
// and looks at the highest peak and at the number of voices left at the end.
TEST(Sounds, EveryNameHasAShortSoftEdgedClipAndTheMusicLoopsCleanly) {
    host::SoundBank bank;
    Sounds::Build(bank);
    std::vector<std::string> names(Sounds::All().begin(), Sounds::All().end());
    std::sort(names.begin(), names.end());
    // The listed names are sorted to match the bank's order. Comparing whole lists catches a
    // missing clip as well as one that is not listed.
    EXPECT_EQ(bank.Names(), names);
    for (std::string_view name : Sounds::All()) {
        SCOPED_TRACE(std::string(name));
        auto clip = bank.Find(name);
        ASSERT_TRUE(clip);
        float loudest = 0;
        for (float s : clip->samples) loudest = std::max(loudest, std::fabs(s));
        // Loudness is the peak after volume: a peak of 1.0 at volume 0.5 counts as 0.5.
        EXPECT_LE(loudest * clip->volume, 0.9f);
        EXPECT_GT(loudest * clip->volume, 0.05f) << "audible";
        // A clip that starts or stops far from zero makes an audible jump. The end has the tighter
        // limit.
        EXPECT_LT(std::fabs(clip->samples.front()), 0.05f);
        EXPECT_LT(std::fabs(clip->samples.back()), 0.02f);
        EXPECT_GE(clip->maxVoices, 1);
        if (name == Sounds::Music) {
            EXPECT_NEAR(clip->seconds(), 8, 0.01f);
            EXPECT_LE(clip->volume, 0.3f) << "quiet under the effects";
        } else {
            EXPECT_LE(clip->seconds(), 1.5f);
        }
    }
}

TEST(Sounds, ABattleOfShotsHitsAndExplosionsStaysInRangeAndWithinItsVoices) {
    host::SoundBank bank;
    Sounds::Build(bank);
    host::Mixer mixer;
    mixer.Play(bank.Find(Sounds::Music), 1, true);
    float loudest = 0;
    // 512 frames of two interleaved channels, so 1024 floats per block.
    std::vector<float> out(2 * 512);
    for (int block = 0; block < 40; ++block) {  // about half a second, dozens of shots in it
        for (const char* name :
             {Sounds::ShotRobot, Sounds::ShotInfantry, Sounds::ShotHeavy, Sounds::Hit, Sounds::ShotPlayer})
            mixer.Play(bank.Find(name));
        // Blocks 0, 10, 20 and 30, so four explosions on top of 200 shots and hits.
        if (block % 10 == 0) mixer.Play(bank.Find(Sounds::Explosion));
        mixer.Mix(out.data(), 512, 2);
        for (float s : out) loudest = std::max(loudest, std::fabs(s));
    }
    EXPECT_LE(loudest, 1.0f);
    int capped = 0;
    for (const char* name : {Sounds::ShotRobot, Sounds::ShotInfantry, Sounds::ShotHeavy, Sounds::Hit,
                             Sounds::ShotPlayer, Sounds::Explosion})
        capped += bank.Find(name)->maxVoices;
    // The sum of the effects' own voice limits, plus one for the looping music.
    EXPECT_LE(mixer.voiceCount(), capped + 1);
}

}  // namespace
