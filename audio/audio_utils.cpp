/*
 * Changes a source's volume once per frame in coroutines that hold the source weakly, so
 * destroying it in mid-fade simply ends the ramp. A source that stops playing ends it early too.
 */
#include "audio/audio_utils.h"

#include <algorithm>

#include "platform/engine/time.h"
#include "platform/engine/weak.h"

namespace audio::AudioUtils {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

engine::Routine FadeInRoutine(engine::Weak<engine::AudioSource> weak, float fadeTime) {
  if (!weak) co_return;
  // Must be read before the loop's first step sets the volume to 0.
  const float target = weak->volume();
  const float startTime = fadeTime;
  float remaining = fadeTime;
  weak->Play();
  for (;;) {
    engine::AudioSource* source = weak.get();
    if (source == nullptr) co_return;
    // Leaving here when no time remains also keeps a fadeTime of 0 out of the division below.
    if (remaining <= 0.0f || !source->isPlaying()) {
      source->SetVolume(target);
      co_return;
    }
    source->SetVolume(Clamp01(1.0f - remaining / startTime) * target);
    co_await engine::NextFrame{};
    remaining -= engine::Time::deltaTime();
  }
}

engine::Routine FadeOutRoutine(engine::Weak<engine::AudioSource> weak, float fadeTime) {
  if (!weak) co_return;
  const float startVolume = weak->volume();
  const float startTime = fadeTime;
  float remaining = fadeTime;
  for (;;) {
    engine::AudioSource* source = weak.get();
    if (source == nullptr) co_return;
    if (remaining <= 0.0f || !source->isPlaying()) {
      source->SetVolume(0.0f);
      source->Stop();
      co_return;
    }
    // With startVolume 0.8, fadeTime 1 and 0.25 s remaining, this gives 0.8 * (1 - 0.75) = 0.2.
    source->SetVolume(startVolume * (1.0f - Clamp01(1.0f - remaining / startTime)));
    co_await engine::NextFrame{};
    remaining -= engine::Time::deltaTime();
  }
}

}  // namespace

engine::Routine FadeIn(engine::AudioSource* source, float fadeTime) { return FadeInRoutine(source, fadeTime); }

engine::Routine FadeOut(engine::AudioSource* source, float fadeTime) { return FadeOutRoutine(source, fadeTime); }

}  // namespace audio::AudioUtils
