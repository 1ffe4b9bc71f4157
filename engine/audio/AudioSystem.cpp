#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{
AudioOutput s_output = AudioOutput::Auto;
bool s_muted = false;
// Most the device is fed in one frame; after a long stall the queue is simply topped up to the lead.
constexpr int kMaxBlock = AudioSystem::kOutputRate / 4;

// The program's one output device, shared by the sessions that take turns in its window (a level shown
// again beside the live game): each queues into it while it runs, where a second device may not be had.
struct SharedDevice
{
    std::uint32_t id = 0;
    int users = 0;
};
SharedDevice& Device()
{
    static SharedDevice device;
    return device;
}

void ReleaseDevice()
{
    SharedDevice& device = Device();
    if (--device.users == 0)
    {
        SDL_CloseAudioDevice(device.id);
        device.id = 0;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
}  // namespace

AudioSystem::AudioSystem(Scene& scene) : System(scene)
{
    m_mono.resize(kMaxBlock);
    m_stereo.resize(kMaxBlock * 2);
}

AudioSystem::~AudioSystem()
{
    for (AudioSource* s : m_sources) s->m_system = nullptr;
    if (m_device != 0)
        ReleaseDevice();
}

void AudioSystem::SetOutput(AudioOutput output)
{
    s_output = output;
}

AudioOutput AudioSystem::Output()
{
    return s_output;
}

void AudioSystem::SetMuted(bool muted)
{
    s_muted = muted;
}

bool AudioSystem::Muted()
{
    return s_muted;
}

bool AudioSystem::PlayOneShot(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings)
{
    return m_voices.Play(std::move(clip), settings);
}

void AudioSystem::Register(AudioSource& source)
{
    if (source.m_system == this)
        return;
    if (source.m_system)
        source.m_system->Unregister(source);
    source.m_system = this;
    source.m_slot = static_cast<int>(m_sources.size());
    m_sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source)
{
    if (source.m_system != this || source.m_slot < 0)
        return;
    const size_t slot = static_cast<size_t>(source.m_slot);
    m_sources[slot] = m_sources.back();
    m_sources[slot]->m_slot = static_cast<int>(slot);
    m_sources.pop_back();
    source.m_system = nullptr;
    source.m_slot = -1;
}

void AudioSystem::MixStereo(std::span<float> out, int outputRate)
{
    const size_t frames = out.size() / 2;
    if (m_mono.size() < frames)
        m_mono.resize(frames);
    std::span<float> mono(m_mono.data(), frames);
    std::fill(mono.begin(), mono.end(), 0.0f);
    for (AudioSource* s : m_sources) s->MixInto(mono, outputRate);
    for (size_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = mono[i];
    m_voices.MixInto(out.first(2 * frames), outputRate, 2);
    for (float s : out) m_peakIn = std::max(m_peakIn, std::fabs(s));
    m_limiter.SetMasterTarget(s_muted || m_held ? 0.0f : 1.0f);
    m_limiter.Process(out.first(2 * frames), outputRate, 2);
    for (float s : out) m_peakOut = std::max(m_peakOut, std::fabs(s));
}

void AudioSystem::Mix(std::span<float> out, int outputRate)
{
    if (m_stereo.size() < 2 * out.size())
        m_stereo.resize(2 * out.size());
    std::span<float> stereo(m_stereo.data(), 2 * out.size());
    MixStereo(stereo, outputRate);
    for (size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
}

bool AudioSystem::WantsDevice() const
{
    switch (s_output)
    {
        case AudioOutput::Off:
            return false;
        case AudioOutput::Device:
            return true;
        case AudioOutput::Auto:
            break;
    }
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void AudioSystem::TryOpenDevice()
{
    m_deviceTried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Log::Warning("[Audio] - No audio available ({0}); the game plays silently.", SDL_GetError());
        return;
    }
    if (Device().id != 0)
    {
        m_device = Device().id;
        ++Device().users;
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No callback: the main thread queues what it mixed, so no game state is ever read from SDL's thread.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0)
    {
        Log::Warning("[Audio] - No audio device ({0}); the game plays silently.", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Device() = {m_device, 1};
    SDL_PauseAudioDevice(m_device, 0);
}

void AudioSystem::Update(float dt)
{
    m_voices.AdvanceClock(dt);
    if (m_device == 0)
        m_voices.Skip(dt);
    if (m_sources.empty() && m_device == 0)
        return;
    if (!m_deviceTried && WantsDevice())
        TryOpenDevice();
    if (m_device != 0)
        Feed();
}

void AudioSystem::Feed()
{
    const int frameBytes = static_cast<int>(sizeof(float)) * 2;
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(m_device)) / frameBytes;
    const int lead = static_cast<int>(kLeadSeconds * kOutputRate);
    const int wanted = std::min(lead - queued, kMaxBlock);
    if (wanted <= 0)
        return;
    MixStereo(std::span<float>(m_stereo.data(), static_cast<size_t>(2 * wanted)), kOutputRate);
    if (SDL_QueueAudio(m_device, m_stereo.data(), static_cast<Uint32>(wanted * frameBytes)) != 0)
    {
        Log::Warning("[Audio] - The audio device stopped ({0}); the game plays silently.", SDL_GetError());
        ReleaseDevice();
        m_device = 0;
    }
}

}  // namespace Snow
