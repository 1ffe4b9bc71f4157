#pragma once

#include "engine/audio/Limiter.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/scene/System.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Snow
{

class AudioSource;

/// Whether the scene's sound reaches a device.
enum class AudioOutput : std::uint8_t
{
    /// A device is opened while a window is open (SDL video is running); headless runs stay silent.
    Auto,
    /// Never open a device.
    Off,
    /// Open a device even without a window.
    Device,
};

/// Mixes every live `AudioSource` of the scene (alike in both speakers) and the one-shot voices of its
/// `VoiceMixer` (each at its pan) on the main thread into stereo, runs the sum through a `Limiter` and
/// queues it to an SDL2 audio device, a little ahead of time each frame. No device (headless, none on the machine, or it failed to open) is never an error: one
/// warning at most, the sources go on keeping their values and one-shot voices run out in time unheard.
class AudioSystem final : public System
{
public:
    /// Output rate of the mixer. [Units: Hz]
    static constexpr int kOutputRate = 44100;
    /// Sound queued ahead of the device. [Units: seconds]
    static constexpr float kLeadSeconds = 0.08f;

    explicit AudioSystem(Scene& scene);
    ~AudioSystem() override;

    /// The output rule for systems made from now on and for the next device attempt. [default Auto]
    static void SetOutput(AudioOutput output);
    static AudioOutput Output();
    /// Silences every scene's output (a glide, not a click) or brings it back. Process-wide, like the
    /// output rule. [default false]
    static void SetMuted(bool muted);
    static bool Muted();
    /// Keeps this scene's output silent whatever the mute says, or lets it follow the mute again: a replay
    /// catching up runs faster than it could be heard. [default false]
    void SetHeld(bool held) { m_held = held; }

    /// Whether a device is open and being fed.
    bool HasDevice() const { return m_device != 0; }
    int SourceCount() const { return static_cast<int>(m_sources.size()); }

    /// Mixes one block of stereo samples (interleaved left, right) of every playing source and voice into
    /// `out` (cleared first), advancing them: what the device is fed. [Limits: out.size() even]
    void MixStereo(std::span<float> out, int outputRate = kOutputRate);
    /// The same block as one channel, the mean of the two: what tests listen to.
    void Mix(std::span<float> out, int outputRate = kOutputRate);

    /// Starts a one-shot sound on the scene's voices (see `VoiceMixer::Play`).
    bool PlayOneShot(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    VoiceMixer& Voices() { return m_voices; }
    const VoiceMixer& Voices() const { return m_voices; }
    /// Loudest sample the mix has produced since the system was made, after the limiter and before it.
    float PeakOutput() const { return m_peakOut; }
    float PeakBeforeLimiter() const { return m_peakIn; }

    void Update(float dt) override;

    /// Source only.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

private:
    bool WantsDevice() const;
    void TryOpenDevice();
    void Feed();

    std::vector<AudioSource*> m_sources;
    VoiceMixer m_voices;
    Limiter m_limiter;
    bool m_held = false;
    float m_peakOut = 0.0f;
    float m_peakIn = 0.0f;
    std::vector<float> m_mono;
    std::vector<float> m_stereo;
    std::uint32_t m_device = 0;
    bool m_deviceTried = false;
};

}  // namespace Snow
