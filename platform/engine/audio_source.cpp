/*
 * Holds the playback state of one sound and the calls that change it, for the mixer to render
 * from. Enabling registers the source with the current mixer, if there is one; disabling stops and
 * unregisters it. Starting, stopping and seeking go through Rewind, which keeps the reported
 * position, the read cursor and the resampler in step.
 */
#include "platform/engine/audio_source.h"

#include <samplerate.h>

#include <algorithm>

#include "platform/engine/audio_clip.h"
#include "platform/engine/log.h"
#include "platform/engine/mixer.h"

namespace engine {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  if (AudioMixer* mixer = CurrentMixer()) mixer->Remove(this);
  if (resampler_) src_delete(resampler_);
}

void AudioSource::OnEnable() {
  if (AudioMixer* mixer = CurrentMixer()) mixer->Add(this);
  if (play_on_awake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioMixer* mixer = CurrentMixer()) mixer->Remove(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Halted first because the position counts frames of the old clip.
  Halt();
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("[Audio] Can not play a disabled audio source", this);
    return;
  }
  if (!clip_) return;
  if (clip_->loadState() == AudioDataLoadState::Unloaded) clip_->LoadAudioData();
  // Taken before the flags change: a stopped source keeps the position a seek gave it, a playing
  // or paused one goes back to 0.
  bool restart = playing_ || paused_;
  playing_ = true;
  paused_ = false;
  delay_ = 0;
  Rewind(restart ? 0 : position_);
}

void AudioSource::PlayDelayed(float seconds) {
  Play();
  // Set after Play, which clears the delay; playing_ is false if Play refused.
  if (playing_) delay_ = std::max(0.f, seconds);
}

void AudioSource::Stop() { Halt(); }

void AudioSource::Halt() {
  playing_ = false;
  paused_ = false;
  delay_ = 0;
  Rewind(0);
}

void AudioSource::Pause() {
  // Position and remaining delay are left alone, so UnPause carries on from both.
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
}

void AudioSource::Rewind(double frame) {
  position_ = frame;
  read_cursor_ = static_cast<long>(frame);
  drained_ = false;
  // Drops the samples the resampler still holds, which would otherwise sound after the jump.
  if (resampler_) src_reset(resampler_);
}

float AudioSource::time() const {
  return clip_ && clip_->frequency() > 0 ? static_cast<float>(position_ / clip_->frequency()) : 0.f;
}

void AudioSource::SetTime(float seconds) {
  if (clip_) SetTimeSamples(static_cast<int>(seconds * clip_->frequency()));
}

int AudioSource::timeSamples() const { return static_cast<int>(position_); }

void AudioSource::SetTimeSamples(int samples) {
  if (!clip_) return;
  // The inner max keeps the range valid for an empty clip; with 22,050 frames, 30,000 becomes
  // 22,049.
  Rewind(std::clamp(samples, 0, std::max(0, clip_->samples() - 1)));
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.f, 1.f); }
void AudioSource::SetPitch(float p) { pitch_ = std::clamp(p, 0.f, 3.f); }
void AudioSource::SetPriority(int p) { priority_ = std::clamp(p, 0, 256); }
void AudioSource::SetDopplerLevel(float d) { doppler_level_ = std::clamp(d, 0.f, 5.f); }
void AudioSource::SetSpread(float s) { spread_ = std::clamp(s, 0.f, 360.f); }
void AudioSource::SetPanStereo(float pan) { pan_stereo_ = std::clamp(pan, -1.f, 1.f); }
void AudioSource::SetSpatialBlend(float blend) { spatial_blend_ = std::clamp(blend, 0.f, 1.f); }
void AudioSource::SetMinDistance(float d) { min_distance_ = std::max(0.f, d); }
void AudioSource::SetMaxDistance(float d) { max_distance_ = std::max(0.f, d); }

}  // namespace engine
