#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Snow
{

class AudioSystem;

/// Plays a clip at a volume and a pitch. Sources are mixed by the scene's `AudioSystem`; without an audio
/// device (headless runs, a machine without sound) they keep every value and simply play nothing.
///
///     auto* wind = obj->AddComponent<AudioSource>();
///     wind->SetClip(AudioClip::Wind());
///     wind->SetLoop(true);
///     wind->SetVolume(0.3f);
class AudioSource : public Component
{
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& GetClip() const { return m_clip; }
    /// A new clip starts from its beginning.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    /// Loudness. [Limits: 0..1, values outside are clamped; default 1]
    float GetVolume() const { return m_volume; }
    void SetVolume(float volume);
    /// Playback speed and pitch together: 2 plays an octave higher and twice as fast.
    /// [Limits: 0..3, values outside are clamped; default 1]
    float GetPitch() const { return m_pitch; }
    void SetPitch(float pitch);

    /// Starts again from the beginning at the end of the clip. [default false]
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// Starts playing when the component comes alive. [default true]
    bool GetPlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    /// Plays from the beginning.
    void Play();
    void Stop();
    /// Playing and not yet at the end of a clip that does not loop.
    bool IsPlaying() const { return m_playing; }
    /// Read position in the clip. [Units: seconds]
    float Time() const;

    /// Mixer only: adds this source's next `out.size()` samples at `outputRate` into `out`, moving the
    /// read position on. The volume glides from the last mixed value to the current one over the block,
    /// so changes every frame do not crackle.
    void MixInto(std::span<float> out, int outputRate);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    std::shared_ptr<const AudioClip> m_clip;
    AudioSystem* m_system = nullptr;
    int m_slot = -1;
    double m_position = 0.0;
    float m_volume = 1.0f;
    float m_mixedVolume = -1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_playOnAwake = true;
    bool m_playing = false;
};

}  // namespace Snow
