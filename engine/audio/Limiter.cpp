#include "engine/audio/Limiter.h"

#include "engine/core/Math.h"

#include <cmath>

namespace Snow
{

void Limiter::SetMasterTarget(float gain)
{
    m_masterTarget = std::isfinite(gain) ? Mathf::Clamp01(gain) : 0.0f;
}

void Limiter::Process(std::span<float> samples, int rate)
{
    if (rate <= 0)
        return;
    if (m_master < 0.0f)
        m_master = m_masterTarget;
    const float release = 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate)));
    const float glide = 1.0f - std::exp(-1.0f / (kMasterGlideSeconds * static_cast<float>(rate)));
    // Above the ceiling a soft knee bends what is left into range; with the limiter in front it only
    // catches rounding.
    constexpr float kKnee = 0.9f;
    for (float& s : samples)
    {
        m_master += (m_masterTarget - m_master) * glide;
        float x = std::isfinite(s) ? s * m_master : 0.0f;
        const float level = std::fabs(x);
        // Instant attack: the sample that would pass the ceiling is already turned down.
        m_gain += (1.0f - m_gain) * release;
        if (level * m_gain > kCeiling)
            m_gain = kCeiling / level;
        x *= m_gain;
        const float a = std::fabs(x);
        if (a > kKnee)
            x = std::copysign(kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee)), x);
        s = x;
    }
}

}  // namespace Snow
