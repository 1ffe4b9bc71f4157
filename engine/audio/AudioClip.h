#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Snow
{

struct ToneShape;
struct ClipLayer;

/// How a procedural noise clip is shaped: band limits, a slow swell and a faster grain.
struct NoiseShape
{
    /// Length of the loop. [Units: seconds; Limits: 0.1..30]
    float seconds = 2.0f;
    /// Frequencies below this are filtered out. [Units: Hz; 0 keeps everything]
    float lowCutHz = 200.0f;
    /// Frequencies above this are filtered out. [Units: Hz]
    float highCutHz = 3000.0f;
    /// Depth of the slow volume swell (gusts), 0..1, and its rate. [Units: rate in Hz]
    float swellDepth = 0.0f;
    float swellHz = 0.3f;
    /// Depth of the fast random roughness (grain of snow under a board), 0..1, and its rate. [Units: Hz]
    float grainDepth = 0.0f;
    float grainHz = 25.0f;
    /// Loudest sample after shaping. [Limits: 0..1]
    float peak = 0.8f;
    /// Seed of the noise; the same shape and seed give the same samples.
    std::uint32_t seed = 1;
};

/// A mono sound held in memory as float samples in -1..1, made procedurally rather than loaded.
class AudioClip
{
public:
    AudioClip(int sampleRate, std::vector<float> samples, bool seamless);

    /// Samples per second. [Units: Hz]
    int SampleRate() const { return m_sampleRate; }
    std::span<const float> Samples() const { return m_samples; }
    int Length() const { return static_cast<int>(m_samples.size()); }
    /// Length in seconds.
    float Seconds() const;
    /// Whether the end joins the start without a click (made to loop).
    bool Seamless() const { return m_seamless; }

    /// Band-limited noise with an optional swell and grain, cross-faded at the loop point so it loops
    /// without a seam. [Limits: sampleRate 8000..96000]
    static std::shared_ptr<const AudioClip> FilteredNoise(const NoiseShape& shape, int sampleRate = 22050);

    /// A short tone with overtones, noise and an envelope (see `ToneShape`); made at `sampleRate`.
    /// [Limits: sampleRate 8000..96000]
    static std::shared_ptr<const AudioClip> Tone(const ToneShape& shape, int sampleRate = 44100);
    /// Clips laid over each other at their offsets, then brought to `peak`. All layers are read at the
    /// first layer's rate. [Limits: peak 0..1]
    static std::shared_ptr<const AudioClip> Layered(std::span<const ClipLayer> layers, float peak = 0.8f);

    /// The scrape of a board on snow: bright, grainy noise.
    static std::shared_ptr<const AudioClip> SnowScrape();
    /// Wind past the rider: darker and softer than the scrape, with slow gusts. Its pitch is meant to
    /// follow speed.
    static std::shared_ptr<const AudioClip> Wind();

private:
    int m_sampleRate;
    std::vector<float> m_samples;
    bool m_seamless;
};

}  // namespace Snow
