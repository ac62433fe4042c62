// ISound: an authored sound that plays on a provider at a world position and
// hands back the context through which the caller fades, moves or stops it.
// SoundClip plays one clip; SoundCue chooses among elements that are sounds
// themselves, so cues nest; MusicCue is a clip with the music player's settings.
#pragma once

#include <memory>
#include <string>

#include "common/ranged.h"
#include "platform/engine/audio_mixer_group.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/result.h"
#include "platform/engine/vector.h"

namespace audio {

class IAudioSourceProvider;
class SoundPlaybackContext;

using ContextPtr = std::shared_ptr<SoundPlaybackContext>;

// A cue's settings. A fresh record carries the defaults below.
struct SoundProperties {
  enum class ThrottleType { KillOldest = 0, DoNotPlay = 1 };

  common::RangedFloat m_volume{1.0f, 1.0f};
  common::RangedFloat m_pitch{1.0f, 1.0f};
  int m_priority = 128;
  float m_spatialBlend = 0.0f;  // 0 plays flat, above 0 is positioned
  float m_stereoPan = 0.0f;
  std::shared_ptr<engine::AudioMixerGroup> m_audioMixerGroup;
  float m_minRepeatTime = 0.1f;  // unscaled seconds between two plays of the cue
  float m_fadeInTime = 0.0f;
  float m_fadeOutTime = 0.0f;  // used when the cue's context is stopped
  int m_throttle = 0;          // most instances at once; 0 is unlimited
  ThrottleType m_throttleType = ThrottleType::DoNotPlay;
  float m_dopplerLevel = 1.0f;
  float m_spread = 0.0f;
  engine::AudioRolloffMode m_volumeRolloff = engine::AudioRolloffMode::Logarithmic;
  float m_minDistance = 1.0f;
  float m_maxDistance = 500.0f;

  // Authored as the path of a mixer group asset ("audio/mixer/sfx"); "" for none.
  std::string m_audioMixerGroupPath;

  // The record a nested cue starts from: the playback settings of `own`, with
  // repeat time, fades and throttle left at their defaults.
  static SoundProperties PlaybackCopy(const SoundProperties& own);
  // Scales the volume and pitch ranges by the parent's and takes its mixer
  // group (also when the parent has none).
  void InheritProperties(const SoundProperties& parent);

  // Loads the mixer group named by m_audioMixerGroupPath.
  engine::Result<void> ResolveReferences();

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("m_volume", self.m_volume);
    v("m_pitch", self.m_pitch);
    v("m_priority", self.m_priority);
    v("m_spatialBlend", self.m_spatialBlend);
    v("m_stereoPan", self.m_stereoPan);
    v("m_audioMixerGroup", self.m_audioMixerGroupPath);
    v("m_minRepeatTime", self.m_minRepeatTime);
    v("m_fadeInTime", self.m_fadeInTime);
    v("m_fadeOutTime", self.m_fadeOutTime);
    v("m_throttle", self.m_throttle);
    v("m_throttleType", self.m_throttleType);
    v("m_dopplerLevel", self.m_dopplerLevel);
    v("m_spread", self.m_spread);
    v("m_volumeRolloff", self.m_volumeRolloff);
    v("m_minDistance", self.m_minDistance);
    v("m_maxDistance", self.m_maxDistance);
  }
};

class ISound {
 public:
  virtual ~ISound() = default;

  // Plays the sound; nullptr when nothing was started.
  virtual ContextPtr Play(IAudioSourceProvider* provider, engine::Vector3 position) = 0;
  // Loads, or releases, the audio data of everything the sound can play.
  virtual void Load() = 0;
  virtual void Unload() = 0;
  // Plays into the context in `slot`, or creates one there when it is empty.
  // `properties` are the settings handed down by a parent cue, or nullptr.
  virtual void PlayInternal(IAudioSourceProvider* provider, engine::Vector3 position, ContextPtr& slot,
                            const SoundProperties* properties, float delay) = 0;
  // Keeps sounding by itself (a looping clip, a continuous cue).
  virtual bool IsLoopOrContinuous() const = 0;
  virtual bool PlaysIn3DSpace() const = 0;
  // Seconds that one play of the sound lasts when it is a clip; 0 otherwise.
  virtual float ClipLength() const { return 0.0f; }

  // The asset's name (its file name); banks look sounds up by it.
  std::string name;
};

}  // namespace audio
