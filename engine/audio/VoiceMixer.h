#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Snow
{

/// How one fire-and-forget sound is played.
struct VoiceSettings
{
    /// Loudness. [Limits: 0..1]
    float volume = 1.0f;
    /// Playback speed and pitch together. [Limits: 0.25..4]
    float pitch = 1.0f;
    /// The same clip is not started again sooner than this after its last start. [Units: seconds]
    float cooldown = 0.0f;
    /// Most voices of the same clip at once; 0 leaves it to the mixer's limit.
    int maxInstances = 0;
    /// A full mixer drops a voice of a lower or equal priority to make room, never a higher one.
    int priority = 0;
    /// Where the sound stands between the speakers: -1 left, 0 both alike, 1 right. The far side is turned
    /// down, the near one never up. [Limits: -1..1]
    float pan = 0.0f;
};

/// A fixed set of voices for short one-shot sounds. It never lets more than its limit play at once, keeps
/// each clip to its cooldown and instance count, and makes room for a new sound by fading out the quietest
/// voice of no higher priority, so a burst of hundreds of requests in one frame stays a handful of voices.
class VoiceMixer
{
public:
    /// Voices that may sound at once. [Limits: 1..64]
    static constexpr int kDefaultVoiceLimit = 16;

    explicit VoiceMixer(int voiceLimit = kDefaultVoiceLimit);

    /// Starts `clip`; false when its cooldown, its instance count or a mixer full of higher-priority voices
    /// refuses it (refusals are counted, never logged: they are the mixer doing its job).
    bool Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    /// Adds the next samples of every voice into `out` at `outputRate`, moving them on: mono (pans
    /// ignored), or with `channels` 2 interleaved left, right, each voice at its pan.
    /// [Limits: channels 1 or 2; out.size() a multiple of channels]
    void MixInto(std::span<float> out, int outputRate, int channels = 1);
    /// Moves the cooldown clock on. [Units: seconds]
    void AdvanceClock(float seconds);
    /// Moves every voice on by `seconds` without mixing them (no device to hear them). [Units: seconds]
    void Skip(float seconds);
    void StopAll();

    int VoiceLimit() const { return m_limit; }
    /// Voices sounding now, not counting the short fades of voices that made room.
    int ActiveVoices() const;
    /// Most voices that ever sounded at once, and the starts and refusals since creation.
    int PeakVoices() const { return m_peakVoices; }
    long Started() const { return m_started; }
    long Refused() const { return m_refused; }

private:
    struct Voice
    {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;
        float volume = 1.0f;
        float pitch = 1.0f;
        int priority = 0;
        float left = 1.0f;
        float right = 1.0f;
        // Samples left of the fade of a voice that gave its place up; -1 while it plays on.
        int fadeLeft = -1;
    };
    struct LastStart
    {
        const AudioClip* clip;
        double at;
    };

    int InstancesOf(const AudioClip* clip) const;
    Voice* FreeSlot();
    Voice* Victim(int priority);

    int m_limit;
    std::vector<Voice> m_voices;
    std::vector<LastStart> m_lastStarts;
    double m_clock = 0.0;
    int m_peakVoices = 0;
    long m_started = 0;
    long m_refused = 0;
};

}  // namespace Snow
