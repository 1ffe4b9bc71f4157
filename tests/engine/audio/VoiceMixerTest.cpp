#include "engine/audio/AudioClip.h"
#include "engine/audio/ToneShape.h"
#include "engine/audio/VoiceMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

using Snow::AudioClip;
using Snow::VoiceMixer;
using Snow::VoiceSettings;

std::shared_ptr<const AudioClip> Flat(float value, int length)
{
    return std::make_shared<const AudioClip>(1000, std::vector<float>(static_cast<size_t>(length), value), false);
}

std::vector<float> Mix(VoiceMixer& mixer, int samples)
{
    std::vector<float> out(static_cast<size_t>(samples), 0.0f);
    mixer.MixInto(out, 1000);
    return out;
}

TEST(VoiceMixer, ABurstOfRequestsNeverSoundsMoreThanTheLimit)
{
    VoiceMixer mixer(8);
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (int i = 0; i < 300; ++i) clips.push_back(Flat(0.01f, 500));
    for (const auto& clip : clips) mixer.Play(clip, {});
    EXPECT_EQ(mixer.ActiveVoices(), 8);
    EXPECT_EQ(mixer.PeakVoices(), 8);
    EXPECT_EQ(mixer.Started() + mixer.Refused(), 300);
    // Voices that made room fade out within a few milliseconds, in the few spare slots kept for fades.
    for (float v : Mix(mixer, 200)) EXPECT_LE(v, (8 + 3) * 0.01f + 1e-5f);
    for (float v : Mix(mixer, 100)) EXPECT_LE(v, 8 * 0.01f + 1e-5f);
}

TEST(VoiceMixer, CooldownAndInstanceCountHoldBackTheSameClip)
{
    VoiceMixer mixer;
    const auto tick = Flat(0.1f, 1000);
    VoiceSettings cooled;
    cooled.cooldown = 0.05f;
    EXPECT_TRUE(mixer.Play(tick, cooled));
    EXPECT_FALSE(mixer.Play(tick, cooled));
    mixer.AdvanceClock(0.03f);
    EXPECT_FALSE(mixer.Play(tick, cooled));
    mixer.AdvanceClock(0.03f);
    EXPECT_TRUE(mixer.Play(tick, cooled));

    VoiceSettings two;
    two.maxInstances = 2;
    EXPECT_FALSE(mixer.Play(tick, two));
    EXPECT_TRUE(mixer.Play(Flat(0.1f, 1000), two));
    EXPECT_EQ(mixer.ActiveVoices(), 3);
    EXPECT_EQ(mixer.Refused(), 3);
}

TEST(VoiceMixer, AFullMixerDropsTheQuietestVoiceOfNoHigherPriority)
{
    VoiceMixer mixer(2);
    VoiceSettings loud;
    loud.priority = 5;
    VoiceSettings quiet;
    quiet.volume = 0.2f;
    ASSERT_TRUE(mixer.Play(Flat(0.5f, 1000), loud));
    ASSERT_TRUE(mixer.Play(Flat(0.5f, 1000), quiet));
    // The quiet, low-priority voice makes room; nothing makes room for a low priority once only loud ones
    // are left.
    EXPECT_TRUE(mixer.Play(Flat(0.5f, 1000), loud));
    EXPECT_EQ(mixer.ActiveVoices(), 2);
    EXPECT_FALSE(mixer.Play(Flat(0.5f, 1000), quiet));
    const std::vector<float> out = Mix(mixer, 300);
    EXPECT_NEAR(out[200], 1.0f, 1e-5f);
    // The dropped voice faded out instead of stopping in one sample.
    EXPECT_GT(out[0], 1.0f);
    EXPECT_LT(out[150] - out[200], 1e-5f);
}

TEST(VoiceMixer, VoicesEndWithTheirClipAlsoWhenNobodyListens)
{
    VoiceMixer mixer;
    mixer.Play(Flat(0.3f, 100), {});
    VoiceSettings fast;
    fast.pitch = 2.0f;
    mixer.Play(Flat(0.3f, 100), fast);
    const std::vector<float> out = Mix(mixer, 120);
    EXPECT_NEAR(out[10], 0.6f, 1e-5f);
    EXPECT_NEAR(out[70], 0.3f, 1e-5f);
    EXPECT_EQ(out[110], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);

    mixer.Play(Flat(0.3f, 1000), {});
    mixer.Skip(0.5f);
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    mixer.Skip(0.6f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

float Peak(const AudioClip& clip)
{
    float p = 0.0f;
    for (float s : clip.Samples()) p = std::max(p, std::fabs(s));
    return p;
}

// Counts upward zero crossings in a window: twice the window's length in seconds times the pitch.
int Crossings(const AudioClip& clip, float from, float to)
{
    const auto s = clip.Samples();
    const size_t a = static_cast<size_t>(from * static_cast<float>(clip.SampleRate()));
    const size_t b = static_cast<size_t>(to * static_cast<float>(clip.SampleRate()));
    int n = 0;
    for (size_t i = a + 1; i < b && i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f)
            ++n;
    return n;
}

TEST(ToneClips, ATonePeaksWhereAskedStartsAndEndsInSilenceAndGlides)
{
    Snow::ToneShape shape;
    shape.seconds = 0.5f;
    shape.startHz = 200.0f;
    shape.endHz = 800.0f;
    shape.decay = 0.0f;
    shape.peak = 0.6f;
    const auto clip = AudioClip::Tone(shape);
    EXPECT_NEAR(Peak(*clip), 0.6f, 1e-4f);
    EXPECT_LT(std::fabs(clip->Samples().front()), 0.01f);
    EXPECT_LT(std::fabs(clip->Samples().back()), 0.01f);
    EXPECT_GT(Crossings(*clip, 0.4f, 0.5f), 2 * Crossings(*clip, 0.0f, 0.1f));

    const auto again = AudioClip::Tone(shape);
    EXPECT_TRUE(std::equal(clip->Samples().begin(), clip->Samples().end(), again->Samples().begin()));
}

TEST(ToneClips, LayersLandAtTheirOffsetsAndTheSumIsBroughtToItsPeak)
{
    const auto a = Flat(0.5f, 100);
    const Snow::ClipLayer layers[] = {{a, 0.0f, 1.0f}, {a, 0.05f, 1.0f}};
    const auto sum = AudioClip::Layered(layers, 0.5f);
    ASSERT_EQ(sum->Length(), 150);
    EXPECT_NEAR(sum->Samples()[25], 0.25f, 1e-5f);
    EXPECT_NEAR(sum->Samples()[75], 0.5f, 1e-5f);
    EXPECT_NEAR(sum->Samples()[125], 0.25f, 1e-5f);
}

}  // namespace

namespace
{
// A voice's place between the speakers turns its far side down and never its near side up; one channel
// hears the sum of the voices, pans and all.
TEST(VoiceMixer, APannedVoiceIsQuieterOnItsFarSide)
{
    const struct
    {
        float pan, left, right;
    } cases[] = {{0.0f, 0.5f, 0.5f}, {-1.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.5f}, {0.6f, 0.2f, 0.5f},
                 {-0.25f, 0.5f, 0.375f}, {7.0f, 0.0f, 0.5f}};
    for (const auto& c : cases)
    {
        VoiceMixer mixer;
        VoiceSettings s;
        s.pan = c.pan;
        mixer.Play(Flat(0.5f, 100), s);
        std::vector<float> out(20, 0.0f);
        mixer.MixInto(out, 1000, 2);
        EXPECT_NEAR(out[10], c.left, 1e-5f) << "pan " << c.pan;
        EXPECT_NEAR(out[11], c.right, 1e-5f) << "pan " << c.pan;
    }
}
}  // namespace
