#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Limiter.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Snow::AudioClip;
using Snow::AudioSource;
using Snow::AudioSystem;

std::shared_ptr<const AudioClip> Constant(float value, int length, int rate = 1000)
{
    return std::make_shared<const AudioClip>(rate, std::vector<float>(static_cast<size_t>(length), value),
                                             false);
}

class AudioTest : public SnowTest::EngineTest
{
protected:
    ~AudioTest() override
    {
        AudioSystem::SetOutput(Snow::AudioOutput::Auto);
        AudioSystem::SetMuted(false);
    }

    AudioSource* Source(std::shared_ptr<const AudioClip> clip, bool loop = true)
    {
        auto* s = GetScene().CreateObject("Sound")->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        s->SetLoop(loop);
        s->Play();
        return s;
    }
    std::vector<float> Mix(int samples, int rate = 1000)
    {
        std::vector<float> out(static_cast<size_t>(samples), 99.0f);
        GetScene().GetSystem<AudioSystem>().Mix(out, rate);
        return out;
    }
};

TEST_F(AudioTest, VolumeScalesTheSoundAndGlidesBetweenBlocks)
{
    AudioSource* s = Source(Constant(0.5f, 400));
    s->SetVolume(0.5f);
    for (float v : Mix(100)) EXPECT_FLOAT_EQ(v, 0.25f);
    s->SetVolume(1.0f);
    const std::vector<float> glide = Mix(100);
    EXPECT_NEAR(glide.front(), 0.25f, 1e-6f);
    EXPECT_NEAR(glide[50], 0.375f, 1e-6f);
    EXPECT_GT(glide.back(), 0.49f);
    for (float v : Mix(100)) EXPECT_FLOAT_EQ(v, 0.5f);
    s->SetVolume(0.0f);
    Mix(100);
    for (float v : Mix(100)) EXPECT_EQ(v, 0.0f);
}

TEST_F(AudioTest, PitchSetsHowFastTheClipIsRead)
{
    struct Case
    {
        float pitch;
        float seconds;
    };
    for (const Case& k : {Case{1.0f, 0.1f}, Case{2.0f, 0.2f}, Case{0.5f, 0.05f}, Case{0.0f, 0.0f}})
    {
        SCOPED_TRACE(k.pitch);
        AudioSource* s = Source(Constant(0.1f, 1000));
        s->SetPitch(k.pitch);
        Mix(100);
        EXPECT_NEAR(s->Time(), k.seconds, 1e-4f);
        GetScene().DestroyImmediate(&s->GetSceneObject());
    }
}

TEST_F(AudioTest, ALoopingClipWrapsAndAOneShotStopsAtItsEnd)
{
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 200.0f;
    AudioSource* once = Source(std::make_shared<const AudioClip>(1000, ramp, false), false);
    const std::vector<float> a = Mix(150);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_NEAR(a[99], 0.495f, 1e-6f);
    EXPECT_EQ(a[120], 0.0f);
    GetScene().DestroyImmediate(&once->GetSceneObject());

    AudioSource* loop = Source(std::make_shared<const AudioClip>(1000, ramp, false), true);
    const std::vector<float> b = Mix(150);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_NEAR(b[120], 0.1f, 1e-6f);
}

TEST_F(AudioTest, LoudSourcesTogetherAreHeldUnderTheCeilingAndComeBackSlowly)
{
    AudioSource* a = Source(Constant(0.6f, 4000));
    AudioSource* b = Source(Constant(0.6f, 4000));
    for (float v : Mix(100)) EXPECT_LE(v, Snow::Limiter::kCeiling + 1e-5f);
    // Quieter again, the gain climbs back over the release time rather than jumping.
    b->SetVolume(0.0f);
    Mix(10);
    const float soon = Mix(10)[5];
    EXPECT_LT(soon, 0.6f);
    Mix(2000);
    EXPECT_NEAR(Mix(10)[5], 0.6f, 0.01f);
    a->SetVolume(1.0f);
    b->SetVolume(1.0f);
    const AudioSystem& sys = GetScene().GetSystem<AudioSystem>();
    Mix(100);
    EXPECT_GT(sys.PeakBeforeLimiter(), 1.1f);
    EXPECT_LE(sys.PeakOutput(), Snow::Limiter::kCeiling + 1e-5f);
}

TEST_F(AudioTest, MutingGlidesTheWholeMixToSilenceAndBack)
{
    Source(Constant(0.5f, 4000));
    Mix(100);
    AudioSystem::SetMuted(true);
    const std::vector<float> fading = Mix(100);
    EXPECT_LT(fading.front(), 0.5f);
    EXPECT_GT(fading.front(), 0.3f);
    Mix(500);
    for (float v : Mix(10)) EXPECT_NEAR(v, 0.0f, 1e-4f);
    AudioSystem::SetMuted(false);
    Mix(500);
    EXPECT_NEAR(Mix(10)[5], 0.5f, 1e-3f);
}

TEST_F(AudioTest, HeadlessSourcesKeepTheirValuesAndPlayNothing)
{
    AudioSource* s = Source(AudioClip::Wind());
    s->SetVolume(0.45f);
    s->SetPitch(1.05f);
    RunFrames(10);
    const AudioSystem& sys = GetScene().GetSystem<AudioSystem>();
    EXPECT_FALSE(sys.HasDevice());
    EXPECT_EQ(sys.SourceCount(), 1);
    EXPECT_FLOAT_EQ(s->GetVolume(), 0.45f);
    EXPECT_FLOAT_EQ(s->GetPitch(), 1.05f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);

    // Out-of-range values are held at the limits; a value that is not a number changes nothing audible.
    struct Case
    {
        float in;
        float volume;
        float pitch;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& k :
         {Case{2.0f, 1.0f, 2.0f}, Case{-1.0f, 0.0f, 0.0f}, Case{5.0f, 1.0f, 3.0f}, Case{nan, 0.0f, 1.0f}})
    {
        s->SetVolume(k.in);
        s->SetPitch(k.in);
        EXPECT_EQ(s->GetVolume(), k.volume) << k.in;
        EXPECT_EQ(s->GetPitch(), k.pitch) << k.in;
    }
    s->GetSceneObject().SetActive(false);
    EXPECT_EQ(sys.SourceCount(), 0);
}

// SDL's "dummy" driver opens a device that plays nowhere, so the device path runs on any machine.
TEST_F(AudioTest, ADeviceIsFedWhenThereIsOneAndAMissingOneIsOnlyAWarning)
{
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    struct Case
    {
        const char* driver;
        bool device;
        int warnings;
    };
    for (const Case& k : {Case{"dummy", true, 0}, Case{"no-such-driver", false, 1}})
    {
        SCOPED_TRACE(k.driver);
        setenv("SDL_AUDIODRIVER", k.driver, 1);
        m_log.Clear();
        {
            Snow::Scene scene;
            AudioSystem::SetOutput(Snow::AudioOutput::Device);
            AudioSystem& sys = scene.GetSystem<AudioSystem>();
            auto* s = scene.CreateObject("Sound")->AddComponent<AudioSource>();
            s->SetClip(AudioClip::SnowScrape());
            s->SetLoop(true);
            s->Play();
            for (int i = 0; i < 5; ++i) sys.Update(1.0f / 60.0f);
            EXPECT_EQ(sys.HasDevice(), k.device);
            EXPECT_EQ(m_log.Count(Snow::LogLevel::Warning), k.warnings);
            EXPECT_TRUE(s->IsPlaying());
            // Mixed sound reached the device's queue, moving the source on.
            EXPECT_EQ(s->Time() > 0.0f, k.device);
        }
    }
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// Roughness of a sound: how far it moves from one sample to the next, against its loudness.
float Brightness(const AudioClip& clip)
{
    const auto s = clip.Samples();
    double diff = 0.0;
    double power = 0.0;
    for (size_t i = 1; i < s.size(); ++i)
    {
        diff += std::fabs(s[i] - s[i - 1]);
        power += s[i] * s[i];
    }
    return static_cast<float>(diff / std::sqrt(power * static_cast<double>(s.size())));
}

TEST(ProceduralClips, ScrapeIsBrighterThanWindAndBothLoopWithoutASeam)
{
    const auto scrape = AudioClip::SnowScrape();
    const auto wind = AudioClip::Wind();
    EXPECT_GT(Brightness(*scrape), 3.0f * Brightness(*wind));
    for (const auto& clip : {scrape, wind})
    {
        const auto s = clip->Samples();
        ASSERT_GT(s.size(), 1000u);
        EXPECT_TRUE(clip->Seamless());
        double step = 0.0;
        float peak = 0.0f;
        for (size_t i = 1; i < s.size(); ++i)
        {
            step += std::fabs(s[i] - s[i - 1]);
            peak = std::max(peak, std::fabs(s[i]));
        }
        step /= static_cast<double>(s.size() - 1);
        EXPECT_LT(std::fabs(s.front() - s.back()), 4.0 * step);
        EXPECT_LE(peak, 0.8f);
        EXPECT_GT(peak, 0.3f);
    }
}

TEST(ProceduralClips, TheSameShapeGivesTheSameSamples)
{
    Snow::NoiseShape shape;
    shape.seconds = 0.5f;
    shape.grainDepth = 0.5f;
    const auto a = AudioClip::FilteredNoise(shape);
    const auto b = AudioClip::FilteredNoise(shape);
    shape.seed = 2;
    const auto c = AudioClip::FilteredNoise(shape);
    ASSERT_EQ(a->Length(), b->Length());
    EXPECT_TRUE(std::equal(a->Samples().begin(), a->Samples().end(), b->Samples().begin()));
    EXPECT_FALSE(std::equal(a->Samples().begin(), a->Samples().end(), c->Samples().begin()));
}

}  // namespace
