// The mixer's voices, limits and limiter, the synthesizer's clips, and the process-wide Audio:
// silent without an output, heard with one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/audio/Audio.h"
#include "host/audio/Mixer.h"
#include "host/audio/Synth.h"

namespace {

using host::Audio;
using host::Mixer;
using host::SoundClip;
using host::Synth;
using host::Tone;
using host::Wave;

// A clip of one repeated value, so an expected mix is plain arithmetic. Each call makes a separate
// clip, with a voice limit of its own.
std::shared_ptr<const SoundClip> Constant(float value, size_t length, int maxVoices = 4) {
    SoundClip c;
    c.samples.assign(length, value);
    c.maxVoices = maxVoices;
    return std::make_shared<const SoundClip>(std::move(c));
}

std::vector<float> MixFrames(Mixer& m, int frames) {
    // Two interleaved channels, filled with a value outside the valid range so that samples left
    // unwritten show up.
    std::vector<float> out(size_t(frames) * 2, -5.0f);
    m.Mix(out.data(), frames, 2);
    return out;
}

float Loudest(const std::vector<float>& v) {
    float top = 0;
    for (float s : v) top = std::max(top, std::fabs(s));
    return top;
}

TEST(Mixer, ManyLoudVoicesNeverLeaveTheRangeAndQuietOnesPassUnchanged) {
    Mixer m;
    for (int i = 0; i < Mixer::kMaxVoices; ++i) m.Play(Constant(i % 2 ? 1.0f : 0.9f, 256, 64));
    const std::vector<float> loud = MixFrames(m, 256);
    EXPECT_LE(Loudest(loud), 1.0f);
    EXPECT_GT(Loudest(loud), 0.99f);

    Mixer quiet;
    quiet.Play(Constant(0.3f, 16));
    quiet.Play(Constant(0.2f, 16));
    const std::vector<float> sum = MixFrames(quiet, 16);
    for (float s : sum) EXPECT_FLOAT_EQ(s, 0.5f);  // both channels, below the limiter's knee
    // All lie beyond 0.75 in size, on both sides of zero: the limiter may bend them, but neither
    // past 1 nor back under 0.75.
    for (float x : {-3.0f, -1.0f, -0.8f, 0.76f, 1.5f, 40.0f}) {
        EXPECT_LE(std::fabs(Mixer::Limit(x)), 1.0f);
        EXPECT_GT(std::fabs(Mixer::Limit(x)), 0.75f);
    }
}

TEST(Mixer, AClipKeepsToItsVoiceLimitAndTheNewestStartWins) {
    Mixer m;
    auto shot = Constant(0.1f, 1000, 3);
    std::vector<int> ids;
    // The same shared clip ten times with a limit of 3: seven starts each take over an older
    // voice, leaving the last three.
    for (int i = 0; i < 10; ++i) ids.push_back(m.Play(shot));
    EXPECT_EQ(m.voiceCount(), 3);
    EXPECT_TRUE(m.IsPlaying(ids.back()));
    EXPECT_FALSE(m.IsPlaying(ids.front()));
    m.Play(Constant(0.1f, 1000, 3));  // another clip has its own limit
    EXPECT_EQ(m.voiceCount(), 4);
}

TEST(Mixer, OneShotsEndLoopsGoOnAndAFullMixerSparesTheLoops) {
    Mixer m;
    const int shot = m.Play(Constant(0.5f, 100));
    const int loop = m.Play(Constant(0.25f, 30), 1, true);
    // Exactly the length of the one-shot, while the 30-sample loop wraps three times and stands 10
    // samples into its fourth pass.
    MixFrames(m, 100);
    EXPECT_FALSE(m.IsPlaying(shot));
    EXPECT_TRUE(m.IsPlaying(loop));
    // These frames cross the loop's seam again, where a gap would break the constant level.
    for (float s : MixFrames(m, 95)) EXPECT_FLOAT_EQ(s, 0.25f);

    // More one-shots than there are voices, and none is mixed to its end, so voices have to be
    // taken over; the loop must not be among them.
    for (int i = 0; i < Mixer::kMaxVoices + 5; ++i) m.Play(Constant(0.001f, 500, 100));
    EXPECT_EQ(m.voiceCount(), Mixer::kMaxVoices);
    EXPECT_TRUE(m.IsPlaying(loop));
}

TEST(Mixer, MutedIsSilentWhileTheVoicesGoOn) {
    Mixer m;
    const int loop = m.Play(Constant(0.5f, 40), 1, true);
    m.SetMuted(true);
    for (float s : MixFrames(m, 64)) EXPECT_EQ(s, 0.0f);
    EXPECT_TRUE(m.IsPlaying(loop));
    m.SetMuted(false);
    m.SetMasterVolume(0.5f);
    for (float s : MixFrames(m, 8)) EXPECT_FLOAT_EQ(s, 0.25f);
}

TEST(Synth, ClipsReachTheirPeakStartAndEndInSilenceAndRepeatExactly) {
    // A single gliding tone, a square with pitchless noise on top, and a saw under a triangle that
    // starts at 0.3 s and outlasts it, making that clip 0.6 s long.
    const std::vector<std::vector<Tone>> recipes = {
        {{Wave::Sine, 440, 880, 0, 0.2f, 1, 0.01f, 2, 0}},
        {{Wave::Square, 900, 200, 0, 0.08f, 0.6f, 0.001f, 2, 0.4f},
         {Wave::Noise, 0, 0, 0, 0.06f, 0.5f, 0.001f, 3, 0.3f}},
        {{Wave::Saw, 70, 55, 0, 0.5f, 1, 0.08f, 1.5f, 0.95f},
         {Wave::Triangle, 300, 300, 0.3f, 0.3f, 1, 0.01f, 1, 0}},
    };
    for (const auto& tones : recipes) {
        const SoundClip clip = Synth::Render(tones, 0.8f, 3, 0.5f);
        float length = 0;
        for (const Tone& t : tones) length = std::max(length, t.start + t.duration);
        EXPECT_NEAR(clip.seconds(), length, 1e-3f);
        EXPECT_NEAR(Loudest(clip.samples), 0.8f, 1e-5f);
        EXPECT_LT(std::fabs(clip.samples.front()), 0.05f) << "no click at the start";
        EXPECT_LT(std::fabs(clip.samples.back()), 0.02f) << "no click at the end";
        EXPECT_EQ(clip.maxVoices, 3);
        EXPECT_EQ(clip.volume, 0.5f);
        // Exact equality, as the noise restarts from the same seed in each render.
        EXPECT_EQ(Synth::Render(tones, 0.8f, 3, 0.5f).samples, clip.samples);
    }
    EXPECT_FLOAT_EQ(Synth::Note(69), 440.0f);
    // Twelve semitones above 69 is one octave, so twice 440.
    EXPECT_NEAR(Synth::Note(81), 880.0f, 1e-3f);
}

// Audio is shared by the whole process, so the destructor undoes music, output, mute and bank;
// otherwise the next test would start with leftovers.
class AudioFacade : public ::testing::Test {
protected:
    AudioFacade() {
        Audio::bank().Add("beep", *Constant(0.5f, 400));
        Audio::bank().Add("loop", *Constant(0.1f, 400));
    }
    ~AudioFacade() override {
        Audio::SetMusic("");
        Audio::SetOutputOpen(false);
        Audio::SetMuted(false);
        Audio::bank().Clear();
    }
};

TEST_F(AudioFacade, WithoutAnOutputNothingSoundsButTheRequestsCount) {
    ASSERT_FALSE(Audio::outputOpen());
    // The counters outlive a test, so the checks compare with their values from before.
    const int64_t requests = Audio::requests(), played = Audio::played();
    EXPECT_FALSE(Audio::Play("beep"));
    Audio::SetMusic("loop");
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
    // The one comes from Play; setting the music does not count as a request.
    EXPECT_EQ(Audio::requests(), requests + 1);
    EXPECT_EQ(Audio::played(), played);
}

TEST_F(AudioFacade, AnOpenOutputStartsTheMusicAndPlaysKnownNamesUnlessMuted) {
    Audio::SetMusic("loop");
    Audio::SetOutputOpen(true);
    EXPECT_EQ(Audio::mixer().voiceCount(), 1) << "the music starts with the output";
    std::vector<float> quiet(8, 0.0f);
    Audio::mixer().Mix(quiet.data(), 4, 2);
    Audio::SetMusic("loop", 0.5f);  // turned down, not restarted
    EXPECT_EQ(Audio::mixer().voiceCount(), 1);
    Audio::mixer().Mix(quiet.data(), 4, 2);
    // 0.1 from the clip times the new music volume of 0.5.
    EXPECT_FLOAT_EQ(quiet[0], 0.05f);
    EXPECT_TRUE(Audio::Play("beep"));
    EXPECT_FALSE(Audio::Play("no such sound"));
    EXPECT_EQ(Audio::mixer().voiceCount(), 2);
    Audio::SetMuted(true);
    EXPECT_FALSE(Audio::Play("beep"));
    // Filled with 1 so that silence has to be written, not merely left alone.
    std::vector<float> out(64, 1.0f);
    Audio::mixer().Mix(out.data(), 32, 2);
    EXPECT_EQ(Loudest(out), 0.0f);
    Audio::SetOutputOpen(false);
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
}

}  // namespace
