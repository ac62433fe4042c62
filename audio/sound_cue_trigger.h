// SoundCueTrigger: plays one sound, on the object's own SingleAudioSource when
// it has one and on the pool otherwise, at the position of a chosen object or
// its own. A sound that plays in 3D follows that position every frame.
#pragma once

#include <memory>

#include "audio/held_playback.h"
#include "audio/sound_trigger.h"
#include "platform/engine/object.h"

namespace audio {

class AudioManager;
class SingleAudioSource;

class SoundCueTrigger : public SoundTrigger {
 public:
  std::shared_ptr<ISound> m_sound;
  engine::Weak<engine::Object> m_soundPositionSource;

  engine::Vector3 EmitterPosition() const;
  void Stop() override;
  const ContextPtr& PlaybackContext() const { return m_playback.context; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void PlayInternal() override;

 private:
  engine::Weak<SingleAudioSource> m_audioSourceProvider;
  engine::Weak<AudioManager> m_audioManager;
  HeldPlayback m_playback;
};

}  // namespace audio
