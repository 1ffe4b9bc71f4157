#include "engine/audio/VoiceMixer.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{
// A voice that makes room fades over this many samples rather than stopping dead, which would click.
constexpr int kStealFade = 128;
}  // namespace

VoiceMixer::VoiceMixer(int voiceLimit) : m_limit(std::clamp(voiceLimit, 1, 64))
{
    // A quarter more slots than the limit hold the fades of voices that made room.
    m_voices.resize(static_cast<size_t>(m_limit + m_limit / 4 + 1));
}

int VoiceMixer::ActiveVoices() const
{
    int n = 0;
    for (const Voice& v : m_voices)
        if (v.clip && v.fadeLeft < 0)
            ++n;
    return n;
}

int VoiceMixer::InstancesOf(const AudioClip* clip) const
{
    int n = 0;
    for (const Voice& v : m_voices)
        if (v.clip.get() == clip && v.fadeLeft < 0)
            ++n;
    return n;
}

VoiceMixer::Voice* VoiceMixer::FreeSlot()
{
    for (Voice& v : m_voices)
        if (!v.clip)
            return &v;
    // Every slot busy, fades included: the fade nearest its end is cut.
    Voice* shortest = nullptr;
    for (Voice& v : m_voices)
        if (v.fadeLeft >= 0 && (!shortest || v.fadeLeft < shortest->fadeLeft))
            shortest = &v;
    if (shortest)
        shortest->clip.reset();
    return shortest;
}

VoiceMixer::Voice* VoiceMixer::Victim(int priority)
{
    // The quietest of what is left to hear: volume times the share of the clip still to play.
    Voice* victim = nullptr;
    float quietest = 0.0f;
    for (Voice& v : m_voices)
    {
        if (!v.clip || v.fadeLeft >= 0 || v.priority > priority)
            continue;
        const float left = 1.0f - static_cast<float>(v.position / std::max(1, v.clip->Length()));
        const float loudness = v.volume * left;
        if (!victim || loudness < quietest)
        {
            victim = &v;
            quietest = loudness;
        }
    }
    return victim;
}

bool VoiceMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings)
{
    if (!clip || clip->Length() == 0 || !(settings.volume > 0.0f))
        return false;
    auto last = std::find_if(m_lastStarts.begin(), m_lastStarts.end(),
                             [&](const LastStart& s) { return s.clip == clip.get(); });
    const bool cooling = last != m_lastStarts.end() && m_clock - last->at < settings.cooldown;
    const bool crowded = settings.maxInstances > 0 && InstancesOf(clip.get()) >= settings.maxInstances;
    if (cooling || crowded)
    {
        ++m_refused;
        return false;
    }
    if (ActiveVoices() >= m_limit)
    {
        Voice* victim = Victim(settings.priority);
        if (!victim)
        {
            ++m_refused;
            return false;
        }
        victim->fadeLeft = kStealFade;
    }
    Voice* slot = FreeSlot();
    if (!slot)
    {
        ++m_refused;
        return false;
    }
    slot->clip = std::move(clip);
    slot->position = 0.0;
    slot->volume = Mathf::Clamp01(settings.volume);
    slot->pitch = std::isfinite(settings.pitch) ? Mathf::Clamp(settings.pitch, 0.25f, 4.0f) : 1.0f;
    slot->priority = settings.priority;
    const float pan = std::isfinite(settings.pan) ? Mathf::Clamp(settings.pan, -1.0f, 1.0f) : 0.0f;
    slot->left = 1.0f - std::max(pan, 0.0f);
    slot->right = 1.0f + std::min(pan, 0.0f);
    slot->fadeLeft = -1;
    if (last != m_lastStarts.end())
        last->at = m_clock;
    else
        m_lastStarts.push_back({slot->clip.get(), m_clock});
    ++m_started;
    m_peakVoices = std::max(m_peakVoices, ActiveVoices());
    return true;
}

void VoiceMixer::MixInto(std::span<float> out, int outputRate, int channels)
{
    if (outputRate <= 0 || (channels != 1 && channels != 2))
        return;
    const size_t frames = out.size() / static_cast<size_t>(channels);
    for (Voice& v : m_voices)
    {
        if (!v.clip)
            continue;
        const std::span<const float> s = v.clip->Samples();
        const double length = static_cast<double>(s.size());
        const double step = static_cast<double>(v.pitch) * v.clip->SampleRate() / outputRate;
        for (size_t i = 0; i < frames; ++i)
        {
            if (v.position >= length - 1.0 || v.fadeLeft == 0)
            {
                v.clip.reset();
                break;
            }
            const size_t a = static_cast<size_t>(v.position);
            const float f = static_cast<float>(v.position - static_cast<double>(a));
            float gain = v.volume;
            if (v.fadeLeft > 0)
                gain *= static_cast<float>(v.fadeLeft--) / static_cast<float>(kStealFade);
            const float sample = (s[a] + (s[a + 1] - s[a]) * f) * gain;
            if (channels == 1)
            {
                out[i] += sample;
            }
            else
            {
                out[2 * i] += sample * v.left;
                out[2 * i + 1] += sample * v.right;
            }
            v.position += step;
        }
    }
}

void VoiceMixer::AdvanceClock(float seconds)
{
    if (seconds > 0.0f)
        m_clock += seconds;
}

void VoiceMixer::Skip(float seconds)
{
    for (Voice& v : m_voices)
    {
        if (!v.clip)
            continue;
        v.position += static_cast<double>(seconds) * v.pitch * v.clip->SampleRate();
        if (v.fadeLeft >= 0 || v.position >= static_cast<double>(v.clip->Length()) - 1.0)
            v.clip.reset();
    }
}

void VoiceMixer::StopAll()
{
    for (Voice& v : m_voices) v.clip.reset();
}

}  // namespace Snow
