// SoundPlaybackContext: one playing instance of a sound. It lists the sources it
// started and still owns, the contexts of nested cues it started, and the
// re-trigger routines of continuous cues. Stopping or fading a context acts on
// its whole subtree. Contexts are shared: the caller, the parent context, the
// cue's instance list and the context's own routines each hold it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "audio/sound.h"
#include "common/coroutine_wrapper.h"
#include "platform/engine/routine.h"
#include "platform/engine/vector.h"
#include "platform/engine/weak.h"

namespace audio {

class IAudioSourceProvider;
class OwnedAudioSource;

class SoundPlaybackContext : public std::enable_shared_from_this<SoundPlaybackContext> {
 public:
  explicit SoundPlaybackContext(IAudioSourceProvider* provider);

  // The provider, or nullptr once its component has been destroyed.
  IAudioSourceProvider* AudioProvider() const;

  void AddSource(OwnedAudioSource* source);
  void RemoveSource(OwnedAudioSource* source);
  void AddChildContext(ContextPtr child);
  void AddRetriggerCoroutine(common::CoroutineHandle handle);
  // Drops children that no longer sound, so that re-triggers do not pile them up.
  void PruneFinishedChildren();

  // Takes the cue's settings: draws the volume, keeps the fade-out time, starts the fade-in.
  void Initialise(const SoundProperties& properties);

  // A re-trigger is registered, or an own source plays, or a child sounds.
  bool IsPlaying() const;
  // Sounds on by itself: a re-trigger is registered, or a playing source (own or a child's) loops.
  bool IsLooping() const;
  // Fades out over the fade-out time when there is one and the provider lives; else stops at once.
  void StopPlayback();
  // Stops every own source and child, and the re-trigger routines.
  void StopSources();

  void SetVolume(float volume);
  // Own sources play at m_volume x parentPercentage; children get the same product.
  void UpdateVolumePercentage(float parentPercentage);
  // Own sources only; children keep theirs.
  void SetPitch(float pitch);
  void UpdatePosition(engine::Vector3 position);

  // The fade routine, to be started on the provider. A time of 0 or less applies
  // the end value at once.
  engine::Routine Fade(float fadeTime, bool fadeIn);

  const std::vector<OwnedAudioSource*>& Sources() const { return m_sources; }
  const std::vector<ContextPtr>& Children() const { return m_children; }
  float Volume() const { return m_volume; }
  float VolumePercentage() const { return m_volumePercentage; }
  float FadeOutTime() const { return m_fadeOutTime; }

 private:
  static engine::Routine FadeRoutine(std::shared_ptr<SoundPlaybackContext> self, float fadeTime, bool fadeIn);

  IAudioSourceProvider* m_audioProvider;
  // Watches the provider's component: the context never calls a destroyed provider.
  engine::Weak<engine::Component> m_providerAlive;
  std::vector<ContextPtr> m_children;
  std::vector<OwnedAudioSource*> m_sources;
  std::vector<common::CoroutineHandle> m_continuousRetriggerCoroutines;
  std::optional<SoundProperties> m_properties;
  common::CoroutineHandle m_fadeInCoroutine;
  float m_fadeOutTime = 0.0f;
  float m_volumePercentage = 1.0f;
  float m_volume = 1.0f;
};

}  // namespace audio
