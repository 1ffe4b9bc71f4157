#include "engine/audio/AudioClip.h"
#include "engine/audio/NoiseSource.h"
#include "engine/audio/ToneShape.h"
#include "engine/core/Math.h"
#include "engine/core/Trig.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{
// Two one-pole low passes and a one-pole high pass: a gentle band, enough for swishes and crunch.
struct Band
{
    float lp1 = 0.0f;
    float lp2 = 0.0f;
    float hp = 0.0f;
    float Next(float in, float lowHz, float highHz, float rate)
    {
        const float a = OnePole(std::max(std::min(highHz, 0.45f * rate), 1.0f), rate);
        lp1 += a * (in - lp1);
        lp2 += a * (lp1 - lp2);
        hp += OnePole(std::max(lowHz, 1.0f), rate) * (lp2 - hp);
        return lp2 - hp;
    }
};

float Partial(Waveform wave, double phase)
{
    const float f = static_cast<float>(phase - std::floor(phase));
    if (wave == Waveform::Triangle)
        return f < 0.5f ? 4.0f * f - 1.0f : 3.0f - 4.0f * f;
    return Mathf::Sin(2.0f * Mathf::Pi * f);
}

void Normalise(std::vector<float>& samples, float peak)
{
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f)
        return;
    const float gain = Mathf::Clamp01(peak) / loudest;
    for (float& s : samples) s *= gain;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Tone(const ToneShape& shape, int sampleRate)
{
    const int rate = std::clamp(sampleRate, 8000, 96000);
    const float fr = static_cast<float>(rate);
    const float seconds = Mathf::Clamp(shape.seconds, 0.01f, 5.0f);
    const int length = std::max(1, static_cast<int>(seconds * fr));
    std::vector<float> out(static_cast<size_t>(length));

    const float glide = shape.glideSeconds > 0.0f ? std::min(shape.glideSeconds, seconds) : seconds;
    const float startHz = std::max(shape.startHz, 1.0f);
    const float endHz = std::max(shape.endHz, 1.0f);
    const float attack = std::max(shape.attack, 1.0f / fr);
    const float release = Mathf::Clamp(shape.release, 1.0f / fr, seconds * 0.5f);
    const float overtones[3] = {Mathf::Clamp01(shape.overtone2), Mathf::Clamp01(shape.overtone3),
                                Mathf::Clamp01(shape.overtone4)};
    const float noiseMix = Mathf::Clamp01(shape.noise);

    NoiseSource white(shape.seed * 2654435761u, 0x9E3779B9u);
    Band toneBand;
    Band breath;
    double phase = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const float t = static_cast<float>(i) / fr;
        // Pitch glides evenly in octaves, as an ear hears a sweep.
        const float g = std::min(t / glide, 1.0f);
        const float hz = startHz * std::pow(endHz / startHz, g);
        phase += static_cast<double>(hz / fr);

        float s = 0.0f;
        if (shape.wave == Waveform::Noise)
        {
            s = toneBand.Next(white.Next(), hz * 0.6f, hz * 1.6f, fr) * 3.0f;
        }
        else
        {
            s = Partial(shape.wave, phase);
            for (int k = 0; k < 3; ++k)
                if (overtones[k] > 0.0f && hz * static_cast<float>(k + 2) < 0.45f * fr)
                    s += overtones[k] * Partial(shape.wave, phase * static_cast<double>(k + 2));
        }
        if (noiseMix > 0.0f)
            s = s * (1.0f - noiseMix) +
                noiseMix * 3.0f * breath.Next(white.Next(), shape.noiseLowHz, shape.noiseHighHz, fr);

        float env = t < attack ? t / attack : 1.0f;
        env = env * env * (3.0f - 2.0f * env);
        if (shape.decay > 0.0f && t > attack)
            env *= std::exp(-(t - attack) / shape.decay);
        const float left = seconds - t;
        if (left < release)
            env *= std::max(left, 0.0f) / release;
        out[static_cast<size_t>(i)] = s * env;
    }
    Normalise(out, shape.peak);
    return std::make_shared<const AudioClip>(rate, std::move(out), false);
}

std::shared_ptr<const AudioClip> AudioClip::Layered(std::span<const ClipLayer> layers, float peak)
{
    int rate = 0;
    size_t length = 0;
    for (const ClipLayer& l : layers)
    {
        if (!l.clip)
            continue;
        if (rate == 0)
            rate = l.clip->SampleRate();
        const size_t at = static_cast<size_t>(std::max(l.at, 0.0f) * static_cast<float>(rate));
        length = std::max(length, at + static_cast<size_t>(l.clip->Length()));
    }
    std::vector<float> out(std::max<size_t>(length, 1), 0.0f);
    for (const ClipLayer& l : layers)
    {
        if (!l.clip)
            continue;
        const size_t at = static_cast<size_t>(std::max(l.at, 0.0f) * static_cast<float>(rate));
        const float gain = Mathf::Clamp01(l.gain);
        const auto s = l.clip->Samples();
        for (size_t i = 0; i < s.size(); ++i) out[at + i] += s[i] * gain;
    }
    Normalise(out, peak);
    return std::make_shared<const AudioClip>(std::max(rate, 1), std::move(out), false);
}

}  // namespace Snow
