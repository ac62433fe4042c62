// SoundClip: a sound that plays one audio clip on a source from its provider.
#pragma once

#include <memory>
#include <string>

#include "audio/sound.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/weak.h"

namespace audio {

class SoundClip : public ISound {
 public:
  std::shared_ptr<engine::AudioClip> m_audioClip;
  bool m_loop = false;
  // Authored as the clip's path ("audio/samples/kick"); resolved on load.
  std::string m_audioClipPath;

  // Plays with a fresh default settings record; the context is not initialised.
  ContextPtr Play(IAudioSourceProvider* provider, engine::Vector3 position) override;
  void Load() override;
  void Unload() override;
  void PlayInternal(IAudioSourceProvider* provider, engine::Vector3 position, ContextPtr& slot,
                    const SoundProperties* properties, float delay) override;
  bool IsLoopOrContinuous() const override { return m_loop; }
  // Looks at the source of the latest play only.
  bool PlaysIn3DSpace() const override;
  float ClipLength() const override { return m_audioClip ? m_audioClip->length() : 0.0f; }

  // The engine source the asset last started on (shared by every play), or nullptr.
  engine::AudioSource* LastSource() const { return m_source.get(); }

  engine::Result<void> OnLoaded();

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("m_audioClip", self.m_audioClipPath);
    v("m_loop", self.m_loop);
  }

 private:
  engine::Weak<engine::AudioSource> m_source;
};

// A clip with the settings that the music player reads. Played through Play
// like any clip, it uses the clip's default settings.
class MusicCue : public SoundClip {
 public:
  float m_volume = 1.0f;
  std::shared_ptr<engine::AudioMixerGroup> m_audioMixerGroup;
  std::string m_audioMixerGroupPath;
  // Sample offset where the first play since load starts.
  int m_firstPlaySampleCountStartPoint = 0;
  // Sample offsets for later plays, one drawn at random; none means 0.
  std::vector<int> m_possibleSampleCountStartPoints;
  // Set-ups by the music player since the asset was loaded.
  int PlayCount = 0;

  engine::Result<void> OnLoaded();

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    SoundClip::Fields(self, v);
    v("m_volume", self.m_volume);
    v("m_audioMixerGroup", self.m_audioMixerGroupPath);
    v("m_firstPlaySampleCountStartPoint", self.m_firstPlaySampleCountStartPoint);
    v("m_possibleSampleCountStartPoints", self.m_possibleSampleCountStartPoints);
  }
};

}  // namespace audio
