#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace Snow
{

/// What a tone is made of before its envelope shapes it.
enum class Waveform : std::uint8_t
{
    /// A pure tone; overtones are added on top.
    Sine,
    /// Softer than a square, brighter than a sine: a mellow bell or flute.
    Triangle,
    /// Band-passed noise whose band follows the tone's pitch glide (whooshes, swishes).
    Noise,
};

/// A short procedural sound: a tone gliding from one pitch to another, with overtones, a breath of noise,
/// and an attack, an exponential decay and a short release so it never starts or ends with a click.
struct ToneShape
{
    /// Length of the clip. [Units: seconds; Limits: 0.01..5]
    float seconds = 0.2f;
    Waveform wave = Waveform::Sine;
    /// Pitch at the start and at the end of the glide; for noise, the centre of the band. [Units: Hz]
    float startHz = 440.0f;
    float endHz = 440.0f;
    /// Time the glide takes; 0 glides over the whole clip. [Units: seconds]
    float glideSeconds = 0.0f;
    /// Loudness of the 2nd, 3rd and 4th harmonics against the fundamental. [Limits: 0..1 each]
    float overtone2 = 0.0f;
    float overtone3 = 0.0f;
    float overtone4 = 0.0f;
    /// Rise from silence. [Units: seconds]
    float attack = 0.004f;
    /// Time for the sound to fall to about a third after the attack; 0 holds it. [Units: seconds]
    float decay = 0.1f;
    /// Fade at the very end. [Units: seconds]
    float release = 0.01f;
    /// Share of noise mixed in, and the band it is held to. [Limits: noise 0..1; band in Hz]
    float noise = 0.0f;
    float noiseLowHz = 200.0f;
    float noiseHighHz = 4000.0f;
    /// Loudest sample after shaping. [Limits: 0..1]
    float peak = 0.8f;
    /// Seed of the noise; the same shape and seed give the same samples.
    std::uint32_t seed = 1;
};

/// One clip placed in a longer one (notes of a jingle).
struct ClipLayer
{
    std::shared_ptr<const AudioClip> clip;
    /// Start within the result. [Units: seconds]
    float at = 0.0f;
    /// Loudness of this layer. [Limits: 0..1]
    float gain = 1.0f;
};

}  // namespace Snow
