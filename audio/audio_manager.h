// AudioManager: the scene's single pool of audio sources, shared by every sound
// that has no source of its own. It also carries the audio on/off switch through
// which the service layer silences the game, and a pause switch.
//
// The pool is m_numAudioSources child objects "AudioSource0", "AudioSource1", ...
// made when the manager wakes. The first manager found wins; a later one
// destroys its own object. The manager does not keep itself across scene loads:
// whoever hosts it decides that.
#pragma once

#include <memory>
#include <vector>

#include "audio/audio_source_provider.h"
#include "audio/owned_audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace audio {

class AudioManager : public engine::Component, public IAudioSourceProvider {
 public:
  static constexpr int kDefaultPoolSize = 32;

  // The pool size is authored; it is at least 1.
  explicit AudioManager(int numAudioSources = kDefaultPoolSize);

  // The cached manager, else the first one found in the loaded scenes (then cached).
  static AudioManager* Instance();
  // Forgets the cached manager, so that the next Instance searches again.
  static void Init();

  bool IsAudioEnabled() const { return m_isAudioEnabled; }
  // Mutes (false) or unmutes (true) the pooled sources only.
  void SetAudioEnabled(bool enabled);
  // Pauses the sources that play now, or resumes those it paused; then raises OnAudioPaused.
  void PauseAudio(bool paused);
  engine::Event<bool> OnAudioPaused;

  // The next free source in rotation from where the last search stopped; nullptr
  // when every source plays or is paused. The chosen source loses its earlier owners.
  OwnedAudioSource* GetAudioSource() override;
  common::CoroutineHandle StartCoroutine(engine::Routine routine) override;
  void StopCoroutine(const common::CoroutineHandle& handle) override;
  engine::Component& ProviderComponent() override { return *this; }

  const std::vector<std::unique_ptr<OwnedAudioSource>>& GetAllAudioSources() const { return m_audioSources; }
  int AudioSourceIndex() const { return m_audioSourceIndex; }

  void FadeInSound(engine::AudioSource* source, float fadeTime);
  void FadeOutSound(engine::AudioSource* source, float fadeTime);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Weak<AudioManager>& CachedInstance();

  int m_numAudioSources;
  std::vector<std::unique_ptr<OwnedAudioSource>> m_audioSources;
  int m_audioSourceIndex = 0;
  bool m_isAudioEnabled = true;
};

}  // namespace audio
