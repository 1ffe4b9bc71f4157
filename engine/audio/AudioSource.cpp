#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace Snow
{

AudioSource::~AudioSource()
{
    if (m_system)
        m_system->Unregister(*this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip)
{
    m_clip = std::move(clip);
    m_position = 0.0;
}

void AudioSource::SetVolume(float volume)
{
    m_volume = std::isfinite(volume) ? Mathf::Clamp01(volume) : 0.0f;
}

void AudioSource::SetPitch(float pitch)
{
    m_pitch = std::isfinite(pitch) ? Mathf::Clamp(pitch, 0.0f, 3.0f) : 1.0f;
}

void AudioSource::Play()
{
    m_position = 0.0;
    m_playing = m_clip && m_clip->Length() > 0;
}

void AudioSource::Stop()
{
    m_playing = false;
}

float AudioSource::Time() const
{
    return m_clip ? static_cast<float>(m_position / static_cast<double>(m_clip->SampleRate())) : 0.0f;
}

void AudioSource::OnEnable()
{
    GetSceneObject().GetScene().GetSystem<AudioSystem>().Register(*this);
    if (m_playOnAwake)
        Play();
}

void AudioSource::OnDisable()
{
    if (m_system)
        m_system->Unregister(*this);
    m_playing = false;
}

void AudioSource::MixInto(std::span<float> out, int outputRate)
{
    if (!m_playing || !m_clip || out.empty() || outputRate <= 0)
        return;
    const std::span<const float> samples = m_clip->Samples();
    const double length = static_cast<double>(samples.size());
    const double step = static_cast<double>(m_pitch) * m_clip->SampleRate() / outputRate;
    const float start = m_mixedVolume < 0.0f ? m_volume : m_mixedVolume;
    const float glide = (m_volume - start) / static_cast<float>(out.size());
    m_mixedVolume = m_volume;
    if (start <= 0.0f && m_volume <= 0.0f)
    {
        // Silent, but the sound goes on in time, as a muted source would.
        m_position += step * static_cast<double>(out.size());
        if (m_loop)
            m_position = std::fmod(m_position, length);
        else if (m_position >= length)
            m_playing = false;
        return;
    }
    for (size_t i = 0; i < out.size(); ++i)
    {
        if (m_position >= length)
        {
            if (!m_loop)
            {
                m_playing = false;
                return;
            }
            m_position = std::fmod(m_position, length);
        }
        const size_t a = static_cast<size_t>(m_position);
        const size_t b = a + 1 < samples.size() ? a + 1 : (m_loop ? 0 : a);
        const float f = static_cast<float>(m_position - static_cast<double>(a));
        const float s = samples[a] + (samples[b] - samples[a]) * f;
        out[i] += s * (start + glide * static_cast<float>(i));
        m_position += step;
    }
}

}  // namespace Snow
