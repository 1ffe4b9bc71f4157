// What the sound costs the main thread: mixing one frame's block of the game's bed and voices, and a
// crowd's burst of requests.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"
#include "game/audio/SoundBank.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr int kBlock = Snow::AudioSystem::kOutputRate / 60;

void StartVoices(Snow::AudioSystem& audio, int voices)
{
    for (int i = 0; audio.Voices().ActiveVoices() < voices && i < 64; ++i)
    {
        Snow::VoiceSettings s;
        s.volume = 0.4f;
        s.pitch = 1.0f + 0.01f * static_cast<float>(i);
        audio.PlayOneShot(SoundBank::Clip(static_cast<SoundCue>(i % static_cast<int>(SoundCue::Count))), s);
    }
}

// One frame of sound (1/60 s at 44.1 kHz): the wind and ski loops plus `range(0)` one-shot voices, through
// the limiter. The block lasts 16.7 ms of sound; the cost is what the main thread pays for it.
void BM_MixOneFrameOfSound(benchmark::State& state)
{
    Snow::Scene scene;
    Snow::AudioSystem::SetOutput(Snow::AudioOutput::Off);
    Snow::AudioSystem& audio = scene.GetSystem<Snow::AudioSystem>();
    for (auto clip : {Snow::AudioClip::Wind(), Snow::AudioClip::SnowScrape()})
    {
        auto* s = scene.CreateObject("Bed")->AddComponent<Snow::AudioSource>();
        s->SetClip(clip);
        s->SetLoop(true);
        s->SetVolume(0.2f);
        s->Play();
    }
    const int voices = static_cast<int>(state.range(0));
    std::vector<float> out(kBlock);
    for (auto _ : state)
    {
        state.PauseTiming();
        StartVoices(audio, voices);
        state.ResumeTiming();
        audio.Mix(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = voices;
}
BENCHMARK(BM_MixOneFrameOfSound)->Arg(0)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// A crowd of 300 asking for the same knock-out in one frame: the cooldown and the voice limit refuse
// almost all of them.
void BM_ThreeHundredRequestsInOneFrame(benchmark::State& state)
{
    Snow::VoiceMixer mixer;
    const auto& clip = SoundBank::Clip(SoundCue::KnockOut);
    const Snow::VoiceSettings settings = SoundBank::Settings(SoundCue::KnockOut);
    for (auto _ : state)
    {
        for (int i = 0; i < 300; ++i) benchmark::DoNotOptimize(mixer.Play(clip, settings));
        mixer.AdvanceClock(1.0f / 60.0f);
    }
}
BENCHMARK(BM_ThreeHundredRequestsInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
