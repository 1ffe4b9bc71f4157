#pragma once

#include <span>

namespace Snow
{

/// The last stage of the mix: a master gain that glides (mute fades rather than clicks), a peak limiter
/// that turns the whole mix down at once when it would pass its ceiling and lets it back up slowly, and a
/// soft knee under full scale for whatever is left. Its output never leaves -1..1.
class Limiter
{
public:
    /// Level above which the limiter turns the mix down. [Limits: 0..1]
    static constexpr float kCeiling = 0.85f;
    /// Time the gain takes to come most of the way back after a peak. [Units: seconds]
    static constexpr float kReleaseSeconds = 0.25f;
    /// Time the master gain takes to follow a new target. [Units: seconds]
    static constexpr float kMasterGlideSeconds = 0.03f;

    /// The master gain the output glides to. [Limits: 0..1]
    void SetMasterTarget(float gain);
    float MasterTarget() const { return m_masterTarget; }
    /// Gain the limiter applies now (1 when the mix is quiet enough).
    float Reduction() const { return m_gain; }

    /// Processes `samples` in place at `rate`: mono, or with `channels` 2 interleaved left, right, both
    /// turned down together so that the picture between the speakers holds. [Limits: channels 1 or 2]
    void Process(std::span<float> samples, int rate, int channels = 1);

private:
    float m_gain = 1.0f;
    float m_master = -1.0f;
    float m_masterTarget = 1.0f;
};

}  // namespace Snow
