#include "game/audio/SoundBank.h"

#include "engine/audio/ToneShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using Snow::AudioClip;
using Snow::ClipLayer;
using Snow::ToneShape;
using Snow::Waveform;

namespace
{
using Clip = std::shared_ptr<const AudioClip>;

// Equal-tempered notes of the fourth and fifth octaves and up. [Units: Hz]
constexpr float C4 = 261.63f;
constexpr float E4 = 329.63f;
constexpr float G4 = 392.00f;
constexpr float C5 = 523.25f;
constexpr float E5 = 659.26f;
constexpr float G5 = 783.99f;
constexpr float C6 = 1046.50f;
constexpr float D6 = 1174.66f;
constexpr float E6 = 1318.51f;
constexpr float A6 = 1760.00f;

ToneShape Bell(float hz, float decay, float seconds)
{
    ToneShape t;
    t.wave = Waveform::Sine;
    t.startHz = hz;
    t.endHz = hz;
    t.overtone2 = 0.3f;
    t.overtone3 = 0.08f;
    t.attack = 0.003f;
    t.decay = decay;
    t.seconds = seconds;
    return t;
}

ToneShape Flute(float hz, float decay, float seconds)
{
    ToneShape t;
    t.wave = Waveform::Triangle;
    t.startHz = hz;
    t.endHz = hz;
    t.overtone2 = 0.15f;
    t.attack = 0.012f;
    t.decay = decay;
    t.seconds = seconds;
    t.release = 0.05f;
    return t;
}

ToneShape Swish(float fromHz, float toHz, float seconds)
{
    ToneShape t;
    t.wave = Waveform::Noise;
    t.startHz = fromHz;
    t.endHz = toHz;
    t.attack = seconds * 0.3f;
    t.decay = seconds * 0.35f;
    t.release = 0.05f;
    t.seconds = seconds;
    return t;
}

Clip Pickup()
{
    // A quick two-note "ding-ding" rising a fifth.
    const ClipLayer notes[] = {{AudioClip::Tone(Bell(G5, 0.05f, 0.12f)), 0.0f, 0.7f},
                               {AudioClip::Tone(Bell(D6, 0.11f, 0.26f)), 0.055f, 1.0f}};
    return AudioClip::Layered(notes, 0.8f);
}

Clip KnockOut()
{
    // A soft, low "pof": a falling thump with a puff of snow, an overtone so small speakers carry it.
    ToneShape t;
    t.startHz = 150.0f;
    t.endHz = 55.0f;
    t.glideSeconds = 0.12f;
    t.overtone2 = 0.35f;
    t.attack = 0.002f;
    t.decay = 0.07f;
    t.noise = 0.3f;
    t.noiseLowHz = 80.0f;
    t.noiseHighHz = 900.0f;
    t.seconds = 0.22f;
    t.peak = 0.9f;
    return AudioClip::Tone(t);
}

Clip GateGrow()
{
    ToneShape sparkle = Bell(E6, 0.12f, 0.3f);
    sparkle.attack = 0.02f;
    const ClipLayer layers[] = {{AudioClip::Tone(Swish(700.0f, 2800.0f, 0.36f)), 0.0f, 1.0f},
                                {AudioClip::Tone(Bell(C6, 0.1f, 0.25f)), 0.08f, 0.18f},
                                {AudioClip::Tone(sparkle), 0.14f, 0.22f}};
    return AudioClip::Layered(layers, 0.75f);
}

Clip GateShrink()
{
    ToneShape low = Flute(G4, 0.18f, 0.34f);
    low.endHz = 294.0f;
    const ClipLayer layers[] = {{AudioClip::Tone(Swish(1000.0f, 260.0f, 0.38f)), 0.0f, 1.0f},
                                {AudioClip::Tone(low), 0.05f, 0.3f}};
    return AudioClip::Layered(layers, 0.75f);
}

Clip TreeTick()
{
    // A light wood-block "tok".
    ToneShape t;
    t.startHz = 1250.0f;
    t.endHz = 1150.0f;
    t.overtone3 = 0.2f;
    t.attack = 0.001f;
    t.decay = 0.02f;
    t.noise = 0.15f;
    t.noiseLowHz = 1200.0f;
    t.noiseHighHz = 6000.0f;
    t.seconds = 0.08f;
    t.release = 0.005f;
    t.peak = 0.7f;
    return AudioClip::Tone(t);
}

Clip RampLaunch()
{
    ToneShape rise = Flute(E4, 0.12f, 0.26f);
    rise.endHz = E5;
    const ClipLayer layers[] = {{AudioClip::Tone(Swish(500.0f, 2200.0f, 0.3f)), 0.0f, 1.0f},
                                {AudioClip::Tone(rise), 0.0f, 0.35f}};
    return AudioClip::Layered(layers, 0.7f);
}

Clip RampLanding()
{
    // A muffled "pumf" with the crunch of snow.
    ToneShape t;
    t.startHz = 120.0f;
    t.endHz = 60.0f;
    t.overtone2 = 0.25f;
    t.attack = 0.002f;
    t.decay = 0.06f;
    t.noise = 0.55f;
    t.noiseLowHz = 300.0f;
    t.noiseHighHz = 2500.0f;
    t.seconds = 0.2f;
    t.peak = 0.8f;
    return AudioClip::Tone(t);
}

Clip Fanfare()
{
    // C-E-G up to a held C major chord.
    const ClipLayer notes[] = {{AudioClip::Tone(Flute(C5, 0.2f, 0.3f)), 0.0f, 0.8f},
                               {AudioClip::Tone(Flute(E5, 0.2f, 0.3f)), 0.11f, 0.8f},
                               {AudioClip::Tone(Flute(G5, 0.2f, 0.3f)), 0.22f, 0.8f},
                               {AudioClip::Tone(Flute(C6, 0.55f, 1.0f)), 0.33f, 1.0f},
                               {AudioClip::Tone(Flute(G5, 0.5f, 0.95f)), 0.33f, 0.45f},
                               {AudioClip::Tone(Flute(E5, 0.5f, 0.95f)), 0.33f, 0.45f},
                               {AudioClip::Tone(Bell(C6, 0.3f, 0.6f)), 0.33f, 0.25f}};
    return AudioClip::Layered(notes, 0.8f);
}

Clip Fail()
{
    // G falling to a sagging E over a low C: a short "aww" that says the run is over.
    ToneShape last = Flute(E4, 0.45f, 0.8f);
    last.endHz = 311.13f;
    const ClipLayer notes[] = {{AudioClip::Tone(Flute(G4, 0.18f, 0.3f)), 0.0f, 0.8f},
                               {AudioClip::Tone(last), 0.22f, 1.0f},
                               {AudioClip::Tone(Flute(C4, 0.45f, 0.8f)), 0.22f, 0.5f}};
    return AudioClip::Layered(notes, 0.8f);
}

Clip BonusHit()
{
    // A marimba-like "bonk": the fourth harmonic gives the wooden bar its colour.
    ToneShape t = Bell(C5, 0.12f, 0.35f);
    t.overtone2 = 0.0f;
    t.overtone3 = 0.0f;
    t.overtone4 = 0.25f;
    t.attack = 0.002f;
    return AudioClip::Tone(t);
}

Clip CoinTick()
{
    ToneShape t = Bell(A6, 0.035f, 0.1f);
    t.overtone3 = 0.0f;
    t.attack = 0.001f;
    t.peak = 0.6f;
    return AudioClip::Tone(t);
}

Clip Click()
{
    ToneShape t;
    t.startHz = 900.0f;
    t.endHz = 700.0f;
    t.attack = 0.001f;
    t.decay = 0.012f;
    t.noise = 0.35f;
    t.noiseLowHz = 1500.0f;
    t.noiseHighHz = 8000.0f;
    t.seconds = 0.045f;
    t.release = 0.005f;
    t.peak = 0.6f;
    return AudioClip::Tone(t);
}

Clip Make(SoundCue cue)
{
    switch (cue)
    {
        case SoundCue::Pickup:
            return Pickup();
        case SoundCue::KnockOut:
            return KnockOut();
        case SoundCue::GateGrow:
            return GateGrow();
        case SoundCue::GateShrink:
            return GateShrink();
        case SoundCue::TreeTick:
            return TreeTick();
        case SoundCue::RampLaunch:
            return RampLaunch();
        case SoundCue::RampLanding:
            return RampLanding();
        case SoundCue::Fanfare:
            return Fanfare();
        case SoundCue::Fail:
            return Fail();
        case SoundCue::BonusHit:
            return BonusHit();
        case SoundCue::CoinTick:
            return CoinTick();
        case SoundCue::Click:
        case SoundCue::Count:
            break;
    }
    return Click();
}

struct Tuning
{
    float volume;
    float cooldown;
    int maxInstances;
    int priority;
};

Tuning TuningOf(SoundCue cue)
{
    // Cooldowns and instance counts keep a crowd of hundreds from turning one moment into a roar; the
    // moments that happen once a level outrank the ones a crowd repeats.
    switch (cue)
    {
        case SoundCue::Pickup:
            return {0.5f, 0.05f, 3, 2};
        case SoundCue::KnockOut:
            return {0.55f, 0.07f, 3, 3};
        case SoundCue::GateGrow:
        case SoundCue::GateShrink:
            return {0.45f, 0.25f, 1, 2};
        case SoundCue::TreeTick:
            return {0.35f, 0.04f, 4, 1};
        case SoundCue::RampLaunch:
            return {0.4f, 0.15f, 2, 1};
        case SoundCue::RampLanding:
            return {0.4f, 0.12f, 2, 1};
        case SoundCue::Fanfare:
            return {0.7f, 1.0f, 1, 10};
        case SoundCue::Fail:
            // The end of a run must carry over a knock-out's thud and the bed, which it follows at once.
            return {0.85f, 1.0f, 1, 10};
        case SoundCue::BonusHit:
            return {0.5f, 0.06f, 3, 2};
        case SoundCue::CoinTick:
            return {0.3f, 0.05f, 2, 1};
        case SoundCue::Click:
        case SoundCue::Count:
            break;
    }
    return {0.45f, 0.05f, 1, 5};
}
}  // namespace

const std::shared_ptr<const AudioClip>& SoundBank::Clip(SoundCue cue)
{
    static std::array<std::shared_ptr<const AudioClip>, static_cast<size_t>(SoundCue::Count)> clips;
    const size_t i = std::min(static_cast<size_t>(cue), clips.size() - 1);
    if (!clips[i])
        clips[i] = Make(static_cast<SoundCue>(i));
    return clips[i];
}

Snow::VoiceSettings SoundBank::Settings(SoundCue cue)
{
    const Tuning t = TuningOf(cue);
    Snow::VoiceSettings s;
    s.volume = t.volume;
    s.cooldown = t.cooldown;
    s.maxInstances = t.maxInstances;
    s.priority = t.priority;
    return s;
}

float SoundBank::PentatonicPitch(int step)
{
    static constexpr std::array<int, 5> kScale{0, 2, 4, 7, 9};
    const int s = std::clamp(step, 0, 10);
    const int semitones = 12 * (s / 5) + kScale[static_cast<size_t>(s % 5)];
    return std::exp2(static_cast<float>(semitones) / 12.0f);
}
