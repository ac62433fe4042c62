// SoundCue: a sound made of elements, each another sound (clip or cue), of
// which it plays one chosen by weight while avoiding recent picks, the next in
// sequence, or all at once, optionally re-triggering them continuously. A cue
// limits how often (in unscaled time) and how many times at once it sounds.
// Its repeat time, throttle, sequence position and random history belong to
// the asset, shared by every caller.
#pragma once

#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "common/ranged.h"
#include "platform/engine/routine.h"

namespace audio {

class SoundCue : public ISound {
 public:
  enum class PlaybackType { Random = 0, Sequential = 1, SequentialRepeatLast = 2, PlayAll = 3 };
  enum class PlaybackMode { Step = 0, Continuous = 1 };

  struct SoundCueElement {
    std::shared_ptr<ISound> m_sound;
    int m_weighting = 1;
    float m_chanceToPlay = 1.0f;
    bool m_ignoreParentProperties = false;
    common::RangedFloat m_delay{0.0f, 0.0f};  // seconds, added to the delay handed down
    // Authored as the path of any sound ("audio/clips/kick"); resolved on load.
    std::string m_soundPath;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
      v("m_sound", self.m_soundPath);
      v("m_weighting", self.m_weighting);
      v("m_chanceToPlay", self.m_chanceToPlay);
      v("m_ignoreParentProperties", self.m_ignoreParentProperties);
      v("m_delay", self.m_delay);
    }
  };

  static constexpr float kNeverPlayed = std::numeric_limits<float>::lowest();

  SoundProperties m_soundProperties;
  PlaybackType m_playbackType = PlaybackType::Random;
  int m_randomHistoryLength = 0;
  float m_sequenceResetDelay = 0.0f;  // idle seconds after which a sequence restarts; 0 or less never
  PlaybackMode m_playbackMode = PlaybackMode::Step;
  std::vector<SoundCueElement> m_elements;

  // Unscaled time of the last play that went through.
  float LastPlayTime = kNeverPlayed;
  // Only the repeat limit's clock starts again; sequence and history stay.
  void ResetState() { LastPlayTime = kNeverPlayed; }

  // Plays, and initialises the context with the cue's settings (volume, fades).
  ContextPtr Play(IAudioSourceProvider* provider, engine::Vector3 position) override;
  void Load() override;
  void Unload() override;
  void PlayInternal(IAudioSourceProvider* provider, engine::Vector3 position, ContextPtr& slot,
                    const SoundProperties* parentProperties, float delay) override;
  bool IsLoopOrContinuous() const override {
    return m_playbackType == PlaybackType::PlayAll && m_playbackMode == PlaybackMode::Continuous;
  }
  bool PlaysIn3DSpace() const override { return m_soundProperties.m_spatialBlend > 0.0f; }

  // Contexts started by this cue that may still sound, oldest first.
  const std::deque<ContextPtr>& PlayingInstances() const { return m_playingInstances; }

  // Resolves the elements' sounds and the mixer group, and checks the numbers.
  engine::Result<void> OnLoaded();
  // Warns, naming the cue, about settings that load but cannot work as meant.
  void WarnAboutSetup() const;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("m_soundProperties", self.m_soundProperties);
    v("m_playbackType", self.m_playbackType);
    v("m_randomHistoryLength", self.m_randomHistoryLength);
    v("m_sequenceResetDelay", self.m_sequenceResetDelay);
    v("m_playbackMode", self.m_playbackMode);
    v("m_elements", self.m_elements);
  }

 private:
  int PickRandom();
  int PickNextInSequence(double now);
  void PlayElement(size_t index, IAudioSourceProvider* provider, engine::Vector3 position, ContextPtr& slot,
                   const SoundProperties* parentProperties, float delay);
  static engine::Routine Retrigger(std::shared_ptr<ISound> sound, ContextPtr context, IAudioSourceProvider* provider,
                                   engine::Vector3 position, std::optional<SoundProperties> properties,
                                   float firstDelay, common::RangedFloat delayRange);

  int m_lastPlayedIndex = -1;
  std::vector<int> m_randomPicks;
  std::vector<int> m_randomHistory;  // -1 marks an empty slot
  long long m_randomHistoryCursor = 0;
  std::deque<ContextPtr> m_playingInstances;
};

}  // namespace audio
