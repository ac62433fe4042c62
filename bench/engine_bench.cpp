// The engine layer's per-frame costs: mixing a frame of 32 sources, and
// resuming 1,000 routines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/audio_clip.h"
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
