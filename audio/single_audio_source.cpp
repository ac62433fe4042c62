/*
 * Lends out the one audio source of its own object, adding one on first use if the object has
 * none. Initialisation also registers with the audio manager, at once or through a coroutine that
 * waits for it, to take over the mute state and follow pauses. Destruction removes the pause
 * listener and drops the owners.
 */
#include "audio/single_audio_source.h"

#include "audio/audio_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace audio {

void SingleAudioSource::EnsureInitialised() {
  if (m_isInitialised) return;
  // Set first, so calls made during the set-up do not start it again.
  m_isInitialised = true;
  auto* source = GetComponent<engine::AudioSource>();
  if (source == nullptr) source = object().AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  m_source = std::make_unique<OwnedAudioSource>(source);
  m_source->KeepAudioSourceRolloffProperties = m_keepRolloffProperties;
  if (AudioManager* manager = AudioManager::Instance()) {
    Register(*manager);
  } else {
    // Calls the base version directly, since the override here would wrap the routine in a handle
    // that nobody keeps.
    engine::Component::StartCoroutine(WaitForManager(this));
  }
}

void SingleAudioSource::Register(AudioManager& manager) {
  if (auto* source = m_source->Source(); source != nullptr && !manager.IsAudioEnabled()) source->SetMute(true);
  m_manager = &manager;
  // The listener captures this, so it must be removed before the object goes; Release does that
  // with the stored id.
  m_pauseListener = manager.OnAudioPaused.Add([this](bool paused) {
    engine::AudioSource* source = m_source ? m_source->Source() : nullptr;
    if (source == nullptr) return;
    if (paused) {
      source->Pause();
    } else {
      source->UnPause();
    }
  });
}

engine::Routine SingleAudioSource::WaitForManager(SingleAudioSource* self) {
  // Runs on self, so it ends with it.
  for (;;) {
    if (AudioManager* manager = AudioManager::Instance()) {
      self->Register(*manager);
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

OwnedAudioSource& SingleAudioSource::Source() {
  EnsureInitialised();
  return *m_source;
}

float SingleAudioSource::Volume() {
  auto* source = Source().Source();
  return source ? source->volume() : 0.0f;
}

void SingleAudioSource::SetVolume(float volume) {
  // Source() also runs the initialisation, which is why m_source can be used directly on the next
  // line.
  Source().KeepAudioSourceVolumeProperty = true;
  if (auto* source = m_source->Source()) source->SetVolume(volume);
}

float SingleAudioSource::Pitch() {
  auto* source = Source().Source();
  return source ? source->pitch() : 0.0f;
}

void SingleAudioSource::SetPitch(float pitch) {
  Source().KeepAudioSourcePitchProperty = true;
  if (auto* source = m_source->Source()) source->SetPitch(pitch);
}

OwnedAudioSource* SingleAudioSource::GetAudioSource() {
  OwnedAudioSource& owned = Source();
  // Otherwise every play would add an owner that is never dropped.
  owned.RemoveAllOwnership();
  return &owned;
}

common::CoroutineHandle SingleAudioSource::StartCoroutine(engine::Routine routine) {
  EnsureInitialised();
  return std::make_shared<common::CoroutineWrapperEngine>(engine::Component::StartCoroutine(std::move(routine)));
}

void SingleAudioSource::StopCoroutine(const common::CoroutineHandle& handle) {
  EnsureInitialised();
  const engine::Coroutine* coroutine = common::EngineCoroutineOf(handle);
  if (coroutine == nullptr) {
    engine::Log::Warning("Trying to stop a null coroutine", this);
    return;
  }
  engine::Component::StopCoroutine(*coroutine);
}

void SingleAudioSource::OnDestroy() {
  // Stopped before the release, so that WaitForManager cannot register afterwards.
  StopAllCoroutines();
  Release();
}

void SingleAudioSource::Release() {
  // A source never handed out has no owners and no subscription to drop.
  if (m_source) m_source->RemoveAllOwnership();
  if (AudioManager* manager = m_manager.get()) manager->OnAudioPaused.Remove(m_pauseListener);
  // Release runs from OnDestroy and from the destructor; with the manager forgotten, the second
  // run does not remove the listener again.
  m_manager.reset();
}

}  // namespace audio
