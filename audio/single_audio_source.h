// SingleAudioSource: lends out the one audio source of its own object, for
// sounds that must come from that object with settings set on it by hand.
// It copies the pool's mute state once, when it registers with the manager,
// and pauses and resumes with the pool.
#pragma once

#include <memory>

#include "audio/audio_source_provider.h"
#include "audio/owned_audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace audio {

class AudioManager;

class SingleAudioSource : public engine::Component, public IAudioSourceProvider {
 public:
  explicit SingleAudioSource(bool keepRolloffProperties = false) : m_keepRolloffProperties(keepRolloffProperties) {}
  // Also for a component that was used but never woke (so never heard OnDestroy).
  ~SingleAudioSource() override { Release(); }

  OwnedAudioSource& Source();

  // Setting either keeps it: later sounds no longer draw that setting.
  float Volume();
  void SetVolume(float volume);
  float Pitch();
  void SetPitch(float pitch);

  // Always the own source, playing or not, cleared of its earlier owners.
  OwnedAudioSource* GetAudioSource() override;
  common::CoroutineHandle StartCoroutine(engine::Routine routine) override;
  void StopCoroutine(const common::CoroutineHandle& handle) override;
  engine::Component& ProviderComponent() override { return *this; }

 protected:
  void OnDestroy() override;

 private:
  void EnsureInitialised();
  // Drops the wrapper's owners and the pause subscription; safe to repeat.
  void Release();
  void Register(AudioManager& manager);
  static engine::Routine WaitForManager(SingleAudioSource* self);

  bool m_keepRolloffProperties;
  std::unique_ptr<OwnedAudioSource> m_source;
  bool m_isInitialised = false;
  engine::Weak<AudioManager> m_manager;
  engine::ListenerId m_pauseListener = 0;
};

}  // namespace audio
