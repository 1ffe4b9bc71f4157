#include "engine/audio/AudioClip.h"

#include "engine/audio/NoiseSource.h"
#include "engine/core/Math.h"
#include "engine/core/Trig.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{
constexpr std::uint32_t kNoiseIfZero = 0x6D2B79F5u;

// A random level that glides from one value to the next `hz` times a second.
struct Glide
{
    NoiseSource noise;
    float from = 0.0f;
    float to = 0.0f;
    float phase = 1.0f;
    float step;
    Glide(std::uint32_t seed, float hz, int rate)
        : noise(seed, kNoiseIfZero), step(hz / static_cast<float>(rate))
    {
    }
    float Next()
    {
        phase += step;
        if (phase >= 1.0f)
        {
            phase -= 1.0f;
            from = to;
            to = noise.Next() * 0.5f + 0.5f;
        }
        const float s = phase * phase * (3.0f - 2.0f * phase);
        return from + (to - from) * s;
    }
};
}  // namespace

AudioClip::AudioClip(int sampleRate, std::vector<float> samples, bool seamless)
    : m_sampleRate(std::max(1, sampleRate)), m_samples(std::move(samples)), m_seamless(seamless)
{
}

float AudioClip::Seconds() const
{
    return static_cast<float>(m_samples.size()) / static_cast<float>(m_sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::FilteredNoise(const NoiseShape& shape, int sampleRate)
{
    const int rate = std::clamp(sampleRate, 8000, 96000);
    const float seconds = Mathf::Clamp(shape.seconds, 0.1f, 30.0f);
    const int length = static_cast<int>(seconds * static_cast<float>(rate));
    // The tail beyond the loop is faded into its head, so the loop point joins without a click.
    const int fade = std::max(1, std::min(length / 4, rate / 10));
    std::vector<float> raw(static_cast<size_t>(length + fade));

    NoiseSource white(shape.seed, kNoiseIfZero);
    Glide grain(shape.seed * 7919u + 1u, std::max(shape.grainHz, 0.01f), rate);
    const float low = OnePole(std::min(shape.highCutHz, 0.45f * static_cast<float>(rate)), rate);
    const float high = OnePole(shape.lowCutHz, rate);
    float lp1 = 0.0f;
    float lp2 = 0.0f;
    float hp = 0.0f;
    const float swellDepth = Mathf::Clamp01(shape.swellDepth);
    const float grainDepth = Mathf::Clamp01(shape.grainDepth);
    // Whole cycles of the swell fit the loop, so it too joins at the seam.
    const float cycles = std::max(1.0f, std::round(shape.swellHz * seconds));
    for (int i = 0; i < length + fade; ++i)
    {
        lp1 += low * (white.Next() - lp1);
        lp2 += low * (lp1 - lp2);
        float s = lp2;
        if (shape.lowCutHz > 0.0f)
        {
            hp += high * (s - hp);
            s -= hp;
        }
        const float t = static_cast<float>(i) / static_cast<float>(length);
        const float swell = 1.0f - swellDepth * (0.5f + 0.5f * Mathf::Sin(2.0f * Mathf::Pi * cycles * t));
        const float rough = 1.0f - grainDepth * grain.Next();
        raw[static_cast<size_t>(i)] = s * swell * rough;
    }

    std::vector<float> out(raw.begin(), raw.begin() + length);
    for (int i = 0; i < fade; ++i)
    {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        out[static_cast<size_t>(i)] =
            raw[static_cast<size_t>(i)] * w + raw[static_cast<size_t>(length + i)] * (1.0f - w);
    }

    float loudest = 0.0f;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0.0f)
    {
        const float gain = Mathf::Clamp01(shape.peak) / loudest;
        for (float& s : out) s *= gain;
    }
    return std::make_shared<const AudioClip>(rate, std::move(out), true);
}

std::shared_ptr<const AudioClip> AudioClip::SnowScrape()
{
    static const std::shared_ptr<const AudioClip> clip = []
    {
        NoiseShape s;
        s.seconds = 2.0f;
        s.lowCutHz = 600.0f;
        s.highCutHz = 5000.0f;
        s.swellDepth = 0.25f;
        s.swellHz = 1.0f;
        s.grainDepth = 0.6f;
        s.grainHz = 30.0f;
        s.peak = 0.7f;
        s.seed = 17;
        return FilteredNoise(s);
    }();
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Wind()
{
    static const std::shared_ptr<const AudioClip> clip = []
    {
        NoiseShape s;
        s.seconds = 6.0f;
        s.lowCutHz = 60.0f;
        s.highCutHz = 500.0f;
        s.swellDepth = 0.6f;
        s.swellHz = 0.25f;
        s.grainDepth = 0.15f;
        s.grainHz = 3.0f;
        s.peak = 0.45f;
        s.seed = 29;
        return FilteredNoise(s);
    }();
    return clip;
}

}  // namespace Snow
