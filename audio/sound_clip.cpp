/*
 * Plays one audio clip by borrowing a source from the provider, adding it to the caller's context
 * and setting it up before starting it. The asset remembers only the source it started last, which
 * PlaysIn3DSpace and Unload consult. OnLoaded turns authored paths into engine objects, and the
 * music variant builds on the clip's version.
 */
#include "audio/sound_clip.h"

#include "audio/audio_source_provider.h"
#include "audio/owned_audio_source.h"
#include "audio/sound_assets.h"
#include "audio/sound_playback_context.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace audio {

// The defaults live on the stack, so the pointer handed on is good only during this call.
ContextPtr SoundClip::Play(IAudioSourceProvider* provider, engine::Vector3 position) {
  const SoundProperties defaults;
  ContextPtr slot;
  PlayInternal(provider, position, slot, &defaults, 0.0f);
  return slot;
}

void SoundClip::PlayInternal(IAudioSourceProvider* provider, engine::Vector3 position, ContextPtr& slot,
                             const SoundProperties* properties, float delay) {
  if (provider == nullptr) {
    engine::Log::Warning("Audio source provider is null.", name);
    return;
  }
  OwnedAudioSource* owned = provider->GetAudioSource();
  engine::AudioSource* source = owned ? owned->Source() : nullptr;
  if (source == nullptr) {
    engine::Log::Warning("Could not get an audio source from provider", name);
    return;
  }
  // Created only once a source is in hand, so a failed play leaves an empty slot empty and Play
  // returns nullptr. A filled slot comes from a cue and collects the sources of several elements.
  if (!slot) slot = std::make_shared<SoundPlaybackContext>(provider);
  slot->AddSource(owned);

  m_source = source;
  source->SetLoop(m_loop);
  source->SetClip(m_audioClip);
  owned->UpdatePosition(position);
  owned->SetupParametersForPlay(properties);
  if (delay > 0.0f) {
    source->PlayDelayed(delay);
  } else {
    source->Play();
  }
}

// False until the first play, and again once the remembered source is gone.
bool SoundClip::PlaysIn3DSpace() const {
  const engine::AudioSource* source = m_source.get();
  return source != nullptr && source->spatialBlend() > 0.0f;
}

void SoundClip::Load() {
  if (m_audioClip && m_audioClip->loadState() == engine::AudioDataLoadState::Unloaded) m_audioClip->LoadAudioData();
}

void SoundClip::Unload() {
  if (!m_audioClip || m_audioClip->loadState() != engine::AudioDataLoadState::Loaded) return;
  // The source may have moved on to another clip since this asset used it; only one still holding
  // this clip is stopped, before its data goes away.
  if (engine::AudioSource* source = m_source.get(); source != nullptr && source->clip() == m_audioClip) source->Stop();
  m_audioClip->UnloadAudioData();
}

engine::Result<void> SoundClip::OnLoaded() {
  m_audioClip.reset();
  // A clip without audio is allowed; its length then reads as 0.
  if (m_audioClipPath.empty()) return {};
  auto clip = engine::Resources::Load<engine::AudioClip>(m_audioClipPath);
  if (!clip.ok()) return engine::Error{"m_audioClip: " + clip.error().message};
  m_audioClip = clip.value();
  return {};
}

// The clip is resolved first and its error is passed on unchanged. Loading resets PlayCount, so
// the next play counts as the first again.
engine::Result<void> MusicCue::OnLoaded() {
  if (auto clip = SoundClip::OnLoaded(); !clip.ok()) return clip;
  auto group = LoadMixerGroup(m_audioMixerGroupPath);
  if (!group.ok()) return engine::Error{"m_audioMixerGroup: " + group.error().message};
  m_audioMixerGroup = group.value();
  PlayCount = 0;
  return {};
}

}  // namespace audio
