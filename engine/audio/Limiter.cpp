#include "engine/audio/Limiter.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

void Limiter::SetMasterTarget(float gain)
{
    m_masterTarget = std::isfinite(gain) ? Mathf::Clamp01(gain) : 0.0f;
}

void Limiter::Process(std::span<float> samples, int rate, int channels)
{
    if (rate <= 0 || (channels != 1 && channels != 2))
        return;
    if (m_master < 0.0f)
        m_master = m_masterTarget;
    const float release = 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate)));
    const float glide = 1.0f - std::exp(-1.0f / (kMasterGlideSeconds * static_cast<float>(rate)));
    // Above the ceiling a soft knee bends what is left into range; with the limiter in front it only
    // catches rounding.
    constexpr float kKnee = 0.9f;
    auto knee = [](float x)
    {
        const float a = std::fabs(x);
        return a > kKnee ? std::copysign(kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee)), x) : x;
    };
    const size_t step = static_cast<size_t>(channels);
    for (size_t i = 0; i + step <= samples.size(); i += step)
    {
        m_master += (m_masterTarget - m_master) * glide;
        float level = 0.0f;
        for (size_t c = 0; c < step; ++c)
        {
            float& s = samples[i + c];
            s = std::isfinite(s) ? s * m_master : 0.0f;
            level = std::max(level, std::fabs(s));
        }
        // Instant attack: the sample that would pass the ceiling is already turned down.
        m_gain += (1.0f - m_gain) * release;
        if (level * m_gain > kCeiling)
            m_gain = kCeiling / level;
        for (size_t c = 0; c < step; ++c) samples[i + c] = knee(samples[i + c] * m_gain);
    }
}

}  // namespace Snow
