// The audio library's hot paths: choosing a pooled source, and a cue play.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/sound_clip.h"
#include "audio/sound_cue.h"
#include "audio/sound_playback_context.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"

namespace {

std::shared_ptr<engine::AudioClip> Tone(float seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * 48000));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.13f * static_cast<float>(i));
  return engine::AudioClip::Create("tone", std::move(samples), 1, 48000);
}

// The worst search: every source plays, so each request walks the whole pool
// and comes back with nothing (the index stays where it was).
void BM_SearchAFullPool(benchmark::State& state) {
  engine::EngineOptions options;
  options.audio = engine::AudioOutput::Null;
  engine::Engine engine(options);
  auto* manager = engine::Object::Create("AudioManager")->AddComponent<audio::AudioManager>();
  auto clip = Tone(5.0f);
  for (const auto& owned : manager->GetAllAudioSources()) {
    owned->Source()->SetClip(clip);
    owned->Source()->Play();
  }
  for (auto _ : state) benchmark::DoNotOptimize(manager->GetAudioSource());
}
BENCHMARK(BM_SearchAFullPool);

// A random cue of three clips, played and stopped.
void BM_PlayRandomCue(benchmark::State& state) {
  engine::EngineOptions options;
  options.audio = engine::AudioOutput::Null;
  engine::Engine engine(options);
  auto* manager = engine::Object::Create("AudioManager")->AddComponent<audio::AudioManager>();
  auto cue = std::make_shared<audio::SoundCue>();
  cue->m_soundProperties.m_minRepeatTime = 0.0f;
  cue->m_randomHistoryLength = 1;
  for (int i = 0; i < 3; ++i) {
    auto clip = std::make_shared<audio::SoundClip>();
    clip->m_audioClip = Tone(0.2f);
    audio::SoundCue::SoundCueElement element;
    element.m_sound = clip;
    cue->m_elements.push_back(element);
  }
  for (auto _ : state) {
    auto context = cue->Play(manager, {});
    context->StopSources();
  }
}
BENCHMARK(BM_PlayRandomCue);

}  // namespace
