// OwnedAudioSource: one engine audio source as the audio library hands it out.
// It remembers which playback contexts own it now, so that handing it to a new
// sound takes it away from every earlier one, and it applies a sound's settings.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/audio_source.h"
#include "platform/engine/vector.h"
#include "platform/engine/weak.h"

namespace audio {

class SoundPlaybackContext;
struct SoundProperties;

class OwnedAudioSource {
 public:
  explicit OwnedAudioSource(engine::AudioSource* source) : m_source(source) {}

  // The engine source, or nullptr once it has been destroyed.
  engine::AudioSource* Source() const { return m_source.get(); }

  // Records the context as an owner, then remembers the source's volume.
  void AddOwnership(const std::shared_ptr<SoundPlaybackContext>& context);
  // Every owner drops this source from its list; the owner list empties.
  void RemoveAllOwnership();
  // Applies a sound's settings; nothing happens without a record.
  void SetupParametersForPlay(const SoundProperties* properties);
  // Moves the source's object, unless the source is gone.
  void UpdatePosition(engine::Vector3 position);

  float TargetVolume() const { return m_targetVolume; }
  size_t OwnerCount() const { return m_contexts.size(); }

  // When set, playing a sound leaves the matching settings of the source alone.
  bool KeepAudioSourceRolloffProperties = false;
  bool KeepAudioSourceVolumeProperty = false;
  bool KeepAudioSourcePitchProperty = false;
  // Set while the pool holds the source paused.
  bool IsPaused = false;

 private:
  engine::Weak<engine::AudioSource> m_source;
  // Weak: a context that nobody holds any more may go while its source plays on.
  std::vector<std::weak_ptr<SoundPlaybackContext>> m_contexts;
  float m_targetVolume = 1.0f;
};

}  // namespace audio
