/*
 * Runs the life of one playing sound: it collects sources, child contexts and re-trigger handles,
 * scales their volume, and stops them. Volume flows down the tree, each context multiplying its
 * own into what it passes on. Fades are routines on the provider that drive this same path frame
 * by frame, and a fade-out ends in StopSources. Once the provider is gone no fade can run, so a
 * stop takes effect at once.
 */
#include "audio/sound_playback_context.h"

#include <algorithm>

#include "audio/audio_source_provider.h"
#include "audio/owned_audio_source.h"
#include "platform/engine/time.h"

namespace audio {

SoundPlaybackContext::SoundPlaybackContext(IAudioSourceProvider* provider)
    : m_audioProvider(provider), m_providerAlive(provider ? &provider->ProviderComponent() : nullptr) {}

IAudioSourceProvider* SoundPlaybackContext::AudioProvider() const {
  return m_providerAlive ? m_audioProvider : nullptr;
}

void SoundPlaybackContext::AddSource(OwnedAudioSource* source) {
  // shared_from_this needs the context to be held by a shared_ptr already, so sources cannot be
  // added from its constructor.
  source->AddOwnership(shared_from_this());
  m_sources.push_back(source);
}

void SoundPlaybackContext::RemoveSource(OwnedAudioSource* source) { std::erase(m_sources, source); }

void SoundPlaybackContext::AddChildContext(ContextPtr child) { m_children.push_back(std::move(child)); }

void SoundPlaybackContext::AddRetriggerCoroutine(common::CoroutineHandle handle) {
  m_continuousRetriggerCoroutines.push_back(std::move(handle));
}

void SoundPlaybackContext::PruneFinishedChildren() {
  std::erase_if(m_children, [](const ContextPtr& child) { return !child->IsPlaying(); });
}

void SoundPlaybackContext::Initialise(const SoundProperties& properties) {
  m_properties = properties;
  m_fadeOutTime = properties.m_fadeOutTime;
  m_volume = properties.m_volume.GetRandomValue();
  IAudioSourceProvider* provider = AudioProvider();
  // An earlier fade-in must end first, or two routines would write the volume in the same frame.
  if (m_fadeInCoroutine) {
    if (provider != nullptr) provider->StopCoroutine(m_fadeInCoroutine);
    m_fadeInCoroutine.reset();
  }
  if (properties.m_fadeInTime > 0.0f && provider != nullptr) {
    m_fadeInCoroutine = provider->StartCoroutine(Fade(properties.m_fadeInTime, true));
  }
}

bool SoundPlaybackContext::IsPlaying() const {
  // Keeps a continuous cue playing through the silent delay between two plays.
  if (!m_continuousRetriggerCoroutines.empty()) return true;
  for (OwnedAudioSource* source : m_sources) {
    if (auto* engineSource = source->Source(); engineSource != nullptr && engineSource->isPlaying()) return true;
  }
  return std::any_of(m_children.begin(), m_children.end(), [](const ContextPtr& c) { return c->IsPlaying(); });
}

bool SoundPlaybackContext::IsLooping() const {
  if (!m_continuousRetriggerCoroutines.empty()) return true;
  for (OwnedAudioSource* source : m_sources) {
    if (auto* engineSource = source->Source(); engineSource && engineSource->isPlaying() && engineSource->loop()) {
      return true;
    }
  }
  return std::any_of(m_children.begin(), m_children.end(), [](const ContextPtr& c) { return c->IsLooping(); });
}

void SoundPlaybackContext::StopPlayback() {
  if (IAudioSourceProvider* provider = AudioProvider()) {
    if (m_fadeInCoroutine) {
      provider->StopCoroutine(m_fadeInCoroutine);
      m_fadeInCoroutine.reset();
    }
    if (m_fadeOutTime > 0.0f) {
      // Not kept: a second stop during the fade starts a second fade.
      provider->StartCoroutine(Fade(m_fadeOutTime, false));
      return;
    }
  }
  StopSources();
}

void SoundPlaybackContext::StopSources() {
  for (OwnedAudioSource* source : m_sources) {
    if (auto* engineSource = source->Source()) engineSource->Stop();
  }
  // A child may be stopped while we walk (its fade ends at once); walk a copy.
  const auto children = m_children;
  // StopPlayback, not StopSources: a child with its own fade-out time still fades when its parent
  // stops.
  for (const ContextPtr& child : children) child->StopPlayback();
  auto retriggers = std::move(m_continuousRetriggerCoroutines);
  // The handles are dropped even when the provider is gone; otherwise IsPlaying would stay true
  // for good.
  m_continuousRetriggerCoroutines.clear();
  if (IAudioSourceProvider* provider = AudioProvider()) {
    for (const auto& handle : retriggers) provider->StopCoroutine(handle);
  }
}

void SoundPlaybackContext::SetVolume(float volume) {
  m_volume = volume;
  UpdateVolumePercentage(1.0f);
}

void SoundPlaybackContext::UpdateVolumePercentage(float parentPercentage) {
  // Example: at volume 0.4 and percentage 0.5 own sources get 0.2. A child at volume 0.5 receives
  // 0.2 as its percentage and sets its sources to 0.1.
  const float product = m_volume * parentPercentage;
  for (OwnedAudioSource* source : m_sources) {
    if (auto* engineSource = source->Source()) engineSource->SetVolume(product);
  }
  for (const ContextPtr& child : m_children) child->UpdateVolumePercentage(product);
}

void SoundPlaybackContext::SetPitch(float pitch) {
  for (OwnedAudioSource* source : m_sources) {
    if (auto* engineSource = source->Source()) engineSource->SetPitch(pitch);
  }
}

void SoundPlaybackContext::UpdatePosition(engine::Vector3 position) {
  for (OwnedAudioSource* source : m_sources) source->UpdatePosition(position);
}

engine::Routine SoundPlaybackContext::Fade(float fadeTime, bool fadeIn) {
  return FadeRoutine(shared_from_this(), fadeTime, fadeIn);
}

// The routine holds the context through self, so a fade finishes even if the caller has let the
// context go.
engine::Routine SoundPlaybackContext::FadeRoutine(std::shared_ptr<SoundPlaybackContext> self, float fadeTime,
                                                  bool fadeIn) {
  const float end = fadeIn ? 1.0f : 0.0f;
  if (fadeTime > 0.0f) {
    // Change per second: a 2 s fade-out has rate -0.5, so a frame of 0.1 s takes off 0.05.
    float rate = 1.0f / fadeTime;
    if (fadeIn) {
      self->m_volumePercentage = 0.0f;
      self->UpdateVolumePercentage(0.0f);
    } else {
      self->m_volumePercentage = 1.0f;
      rate = -rate;
    }
    while (fadeIn ? self->m_volumePercentage < 1.0f : self->m_volumePercentage > 0.0f) {
      co_await engine::NextFrame{};
      self->m_volumePercentage += engine::Time::deltaTime() * rate;
      self->UpdateVolumePercentage(self->m_volumePercentage);
    }
  }
  // The last step may overshoot 0 or 1, so the exact end value is written once more.
  self->m_volumePercentage = end;
  self->UpdateVolumePercentage(end);
  if (fadeIn) {
    // The finished handle is forgotten, so a later stop does not try to stop it.
    self->m_fadeInCoroutine.reset();
  } else {
    self->StopSources();
  }
}

}  // namespace audio
