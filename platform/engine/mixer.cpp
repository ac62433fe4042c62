#include "platform/engine/mixer.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_listener.h"
#include "platform/engine/audio_mixer_group.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace engine {

namespace {

constexpr long kFeedFrames = 1024;

float Rolloff(const AudioSource& s, float distance) {
  float lo = s.minDistance(), hi = s.maxDistance();
  if (s.rolloffMode() == AudioRolloffMode::Linear) {
    if (hi <= lo) return distance <= lo ? 1.f : 0.f;
    return std::clamp((hi - distance) / (hi - lo), 0.f, 1.f);
  }
  // Logarithmic: the inverse distance from the minimum, held beyond the maximum.
  float d = std::min(distance, std::max(hi, lo));
  return d <= lo || d <= 0 ? 1.f : lo / d;
}

}  // namespace

// Hands the resampler the clip's next stretch, wrapping when the source loops.
struct SourceFeed {
  static long Read(void* data, float** out) {
    AudioSource& s = *static_cast<AudioSource*>(data);
    const AudioClip& clip = *s.clip_;
    const long total = clip.samples();
    if (s.read_cursor_ >= total) {
      if (!s.loop_ || total == 0) {
        *out = nullptr;
        return 0;
      }
      s.read_cursor_ = 0;
    }
    long n = std::min(kFeedFrames, total - s.read_cursor_);
    *out = const_cast<float*>(clip.data().data() + s.read_cursor_ * clip.channels());
    s.read_cursor_ += n;
    return n;
  }
};

AudioMixer::AudioMixer(std::unique_ptr<AudioSink> sink, std::unique_ptr<CaptureSink> recorder)
    : sink_(std::move(sink)), recorder_(std::move(recorder)) {}

AudioMixer::~AudioMixer() = default;

CaptureSink* AudioMixer::capture() {
  if (auto* capture = dynamic_cast<CaptureSink*>(sink_.get())) return capture;
  return recorder_.get();
}

void AudioMixer::Add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}
void AudioMixer::Remove(AudioSource* source) { std::erase(sources_, source); }
void AudioMixer::Add(AudioListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}
void AudioMixer::Remove(AudioListener* listener) { std::erase(listeners_, listener); }

void AudioMixer::MixFrame(double scaled_dt, double unscaled_dt) {
  const std::size_t frames = sink_->FramesWanted(unscaled_dt);
  block_.assign(frames * kChannels, 0.f);
  for (AudioSource* s : sources_) {
    if (!s->playing_) continue;
    std::size_t offset = 0;
    if (s->delay_ > 0) {
      if (scaled_dt <= 0 || s->delay_ >= scaled_dt) {
        s->delay_ = std::max(0.0, s->delay_ - std::max(0.0, scaled_dt));
        continue;  // silent for the whole frame
      }
      offset = static_cast<std::size_t>(static_cast<double>(frames) * (s->delay_ / scaled_dt));
      s->delay_ = 0;
    }
    RenderSource(*s, offset, frames - std::min(offset, frames), block_);
  }
  for (float& x : block_) x = std::clamp(x, -1.f, 1.f);
  sink_->Write(block_);
  if (recorder_) recorder_->Write(block_);
}

void AudioMixer::Render(std::size_t frames, std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.f);
  frames = std::min(frames, out.size() / kChannels);
  for (AudioSource* s : sources_)
    if (s->playing_ && s->delay_ <= 0) RenderSource(*s, 0, frames, out);
  for (float& x : out) x = std::clamp(x, -1.f, 1.f);
}

void AudioMixer::RenderSource(AudioSource& s, std::size_t offset, std::size_t frames, std::span<float> out) {
  const AudioClip* clip = s.clip_.get();
  if (!clip || clip->loadState() != AudioDataLoadState::Loaded || clip->samples() == 0) {
    s.Halt();  // a failed or unloaded clip stops the source
    return;
  }
  if (frames == 0 || s.pitch_ <= 0) return;
  const int channels = clip->channels();
  const int converter = quality_ == ResamplerQuality::Sinc ? SRC_SINC_FASTEST : SRC_LINEAR;
  if (!s.resampler_ || s.resampler_channels_ != channels || s.resampler_type_ != converter) {
    if (s.resampler_) src_delete(s.resampler_);
    int error = 0;
    s.resampler_ = src_callback_new(&SourceFeed::Read, converter, channels, &error, &s);
    s.resampler_channels_ = channels;
    s.resampler_type_ = converter;
    s.read_cursor_ = static_cast<long>(s.position_);  // a fresh converter holds no input
    if (!s.resampler_) {
      Log::Error(std::string("[Audio] Cannot start a resampler: ") + src_strerror(error), &s);
      s.Halt();
      return;
    }
  }
  double ratio = static_cast<double>(kSampleRate) / (clip->frequency() * static_cast<double>(s.pitch_));
  ratio = std::clamp(ratio, 1.0 / 256, 256.0);
  s.ratio_ = ratio;
  scratch_.resize(frames * channels);
  long got = src_callback_read(s.resampler_, ratio, static_cast<long>(frames), scratch_.data());
  if (got < 0) got = 0;

  s.position_ += got / ratio;
  if (s.loop_) s.position_ = std::fmod(s.position_, static_cast<double>(clip->samples()));

  float base = s.mute_ ? 0.f : s.volume_ * (s.group_ ? s.group_->volume : 1.f);
  if (base > 0) {
    float pan = s.pan_stereo_;
    float flat_left = pan > 0 ? 1 - pan : 1, flat_right = pan < 0 ? 1 + pan : 1;
    float blend = s.spatial_blend_, attenuation = 1;
    if (blend > 0) {
      Vector3 ear = listeners_.empty() ? Vector3{} : listeners_.front()->position();
      attenuation = Rolloff(s, Vector3::Distance(s.object().position(), ear));
    }
    float left = base * ((1 - blend) * flat_left + blend * attenuation);
    float right = base * ((1 - blend) * flat_right + blend * attenuation);
    float* dst = out.data() + offset * kChannels;
    const float* src = scratch_.data();
    for (long i = 0; i < got; ++i, src += channels, dst += kChannels) {
      float l = src[0], r = channels > 1 ? src[1] : src[0];
      dst[0] += l * left;
      dst[1] += r * right;
    }
  }
  if (got < static_cast<long>(frames) && !s.loop_) s.Halt();  // the clip ended
}

}  // namespace engine
