// AudioSource: plays a clip at its object's position through the mixer.
//
// Play starts from the position set with SetTime/SetTimeSamples (0 after a
// Stop, a new clip or a natural end); Play on a playing or paused source
// restarts it from 0. PlayDelayed waits in scaled frame time and counts as
// playing from the call on. A muted source keeps advancing. A source whose
// clip failed to load stops at the next mix. Disabling the source stops it.
#pragma once

#include <memory>

#include "platform/engine/component.h"

typedef struct SRC_STATE_tag SRC_STATE;

namespace engine {

class AudioClip;
struct AudioMixerGroup;
class AudioMixer;
struct SourceFeed;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Stops the source and rewinds it.
  void SetClip(std::shared_ptr<AudioClip> clip);

  void Play();
  void PlayDelayed(float seconds);
  void Stop();
  void Pause();
  // Does nothing unless paused.
  void UnPause();
  // Playing or waiting out a delay; false while paused.
  bool isPlaying() const { return playing_; }

  // Position in the clip.
  float time() const;
  void SetTime(float seconds);
  int timeSamples() const;
  void SetTimeSamples(int samples);

  float volume() const { return volume_; }
  void SetVolume(float v);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void SetPitch(float p);  // clamped to [0, 3]; 0 holds the source still
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool playOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }

  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { group_ = std::move(group); }

  // Kept for the sounds that set them; this mixer does not render priority,
  // doppler or spread.
  int priority() const { return priority_; }
  void SetPriority(int p);  // clamped to [0, 256]
  float dopplerLevel() const { return doppler_level_; }
  void SetDopplerLevel(float d);  // clamped to [0, 5]
  float spread() const { return spread_; }
  void SetSpread(float s);  // clamped to [0, 360]

  float panStereo() const { return pan_stereo_; }
  void SetPanStereo(float pan);  // clamped to [-1, 1]
  float spatialBlend() const { return spatial_blend_; }
  void SetSpatialBlend(float blend);  // clamped to [0, 1]
  AudioRolloffMode rolloffMode() const { return rolloff_mode_; }
  void SetRolloffMode(AudioRolloffMode mode) { rolloff_mode_ = mode; }
  float minDistance() const { return min_distance_; }
  void SetMinDistance(float d);  // at least 0
  float maxDistance() const { return max_distance_; }
  void SetMaxDistance(float d);  // at least 0

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioMixer;
  friend struct SourceFeed;
  void Rewind(double frame);
  void Halt();

  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<AudioMixerGroup> group_;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false, mute_ = false, play_on_awake_ = true;
  int priority_ = 128;
  float doppler_level_ = 1, spread_ = 0, pan_stereo_ = 0, spatial_blend_ = 0;
  AudioRolloffMode rolloff_mode_ = AudioRolloffMode::Logarithmic;
  float min_distance_ = 1, max_distance_ = 500;

  bool playing_ = false;
  bool paused_ = false;
  double delay_ = 0;       // scaled seconds left before the sound starts
  double position_ = 0;    // clip frames played (what time() reports)
  long read_cursor_ = 0;   // next clip frame handed to the resampler
  bool drained_ = false;   // the resampler has had the clip's end
  SRC_STATE* resampler_ = nullptr;
  int resampler_channels_ = 0;
  int resampler_type_ = -1;
  double ratio_ = 1;
};

}  // namespace engine
