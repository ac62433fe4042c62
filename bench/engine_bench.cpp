// The engine layer's per-frame costs: mixing a frame of 32 sources (plain,
// and through the mixer's groups with the low-pass on), and resuming 1,000
// routines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_mixer_group.h"
#include "platform/engine/resources.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/mixer.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace {

using namespace engine;

// One 60 Hz frame of the mix: 32 looping sources of a 44.1 kHz mono clip,
// each resampled to 48 kHz.
// Argument 0: the linear converter; 1: the band-limited one.
void BM_Mix32SourcesOneFrame(benchmark::State& state) {
  Engine engine(EngineOptions{AudioOutput::Null});
  engine.audio().SetResamplerQuality(state.range(0) ? ResamplerQuality::Sinc : ResamplerQuality::Linear);
  std::vector<float> tone(44100);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * std::sin(2 * std::numbers::pi_v<float> * 330 * i / 44100);
  auto clip = AudioClip::Create("tone", tone, 1, 44100);
  for (int i = 0; i < 32; ++i) {
    auto* source = Object::Create("source")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetPitch(0.75f + 0.02f * i);
    source->Play();
  }
  constexpr std::size_t kFrames = AudioMixer::kSampleRate / 60;
  std::vector<float> out(kFrames * AudioMixer::kChannels);
  for (auto _ : state) {
    engine.audio().Render(kFrames, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Mix32SourcesOneFrame)->Arg(0)->Arg(1);

// The same frame with the sources spread over the authored groups (Master
// and its Music, SFX and UI children), the SFX low-pass closed to 1 kHz and
// every attenuation stage off 0 dB. Aim: at most 1.2x the plain frame.
void BM_Mix32SourcesThroughGroups(benchmark::State& state) {
  Engine engine(EngineOptions{AudioOutput::Null});
  std::vector<float> tone(44100);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * std::sin(2 * std::numbers::pi_v<float> * 330 * i / 44100);
  auto clip = AudioClip::Create("tone", tone, 1, 44100);
  const char* groups[] = {"audio/mixer/master", "audio/mixer/music", "audio/mixer/sfx", "audio/mixer/ui"};
  for (int i = 0; i < 32; ++i) {
    auto* source = Object::Create("source")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetPitch(0.75f + 0.02f * i);
    auto group = Resources::Load<AudioMixerGroup>(groups[i % 4]);
    if (!group.ok()) {
      state.SkipWithError(group.error().message.c_str());
      return;
    }
    source->SetOutputAudioMixerGroup(group.value());
    source->Play();
  }
  for (const char* name : {"MusicVolume", "SFXVolume", "UIVolume", "MUSVol", "SFXVol"})
    engine.audio().SetFloat(name, -3);
  engine.audio().SetFloat("LowpassFilterFrequency", 1000);
  constexpr std::size_t kFrames = AudioMixer::kSampleRate / 60;
  std::vector<float> out(kFrames * AudioMixer::kChannels);
  for (auto _ : state) {
    engine.audio().Render(kFrames, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Mix32SourcesThroughGroups);

class Host : public Component {};

Routine EveryFrame(long* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame{};
  }
}

// One frame in which 1,000 routines each resume once.
void BM_Resume1000Routines(benchmark::State& state) {
  Engine engine(EngineOptions{AudioOutput::Null});
  auto* host = Object::Create("host")->AddComponent<Host>();
  long counter = 0;
  for (int i = 0; i < 1000; ++i) host->StartCoroutine(EveryFrame(&counter));
  for (auto _ : state) engine.Step(1 / 60.f);
  state.counters["resumes"] = benchmark::Counter(static_cast<double>(counter), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Resume1000Routines);

}  // namespace
