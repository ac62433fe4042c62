/*
 * Mixes the registered sources into one stereo block. MixFrame and Render both run the same
 * sequence: BeginMix clears the frame's routes and buses, RenderSource resamples each playing
 * source into the mix or into a bus, EndMix filters the buses and folds them in, and the result is
 * clamped. Routes, bus order and bus contents therefore hold only between BeginMix and EndMix. The
 * buses themselves persist, because their filters carry state from one frame to the next.
 */
#include "platform/engine/mixer.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_listener.h"
#include "platform/engine/audio_mixer_group.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace engine {

namespace {

constexpr long kFeedFrames = 1024;
constexpr float kSilentDb = -80;
constexpr float kLowPassOff = 22000;  // Hz: at or above it the low-pass is bypassed
constexpr const char* kSettingsPath = "audio/mixer/mixer";

// With a range of 2 to 10, a distance of 4 gives (10 - 4) / 8 = 0.75 in linear mode and 2 / 4 =
// 0.5 in logarithmic mode, which levels out at 0.2 from 10 onwards.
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
      // Returning 0 frames tells libsamplerate that the input has ended; an empty clip ends here
      // even when looping, as wrapping would yield nothing.
      if (!s.loop_ || total == 0) {
        *out = nullptr;
        return 0;
      }
      s.read_cursor_ = 0;
    }
    // A stretch stops at the clip's end, so a loop wraps on the following call. The cursor counts
    // frames, hence the multiplication by the channel count for interleaved samples.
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
  // A second registration is ignored; otherwise the source would be rendered twice in a frame and
  // advance at double speed.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}
void AudioMixer::Remove(AudioSource* source) { std::erase(sources_, source); }
void AudioMixer::Add(AudioListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}
void AudioMixer::Remove(AudioListener* listener) { std::erase(listeners_, listener); }

void AudioMixer::MixFrame(double scaled_dt, double unscaled_dt) {
  EnsureSettings();
  // Parameters move before any source is rendered, so the whole block uses one set of gains and
  // cutoffs.
  parameters_.Advance(unscaled_dt);
  const std::size_t frames = sink_->FramesWanted(unscaled_dt);
  block_.assign(frames * kChannels, 0.f);
  BeginMix(frames);
  for (AudioSource* s : sources_) {
    if (!s->playing_) continue;
    std::size_t offset = 0;
    if (s->delay_ > 0) {
      // The delay outlasts this frame, or scaled time stands still and the delay is kept as it is.
      if (scaled_dt <= 0 || s->delay_ >= scaled_dt) {
        s->delay_ = std::max(0.0, s->delay_ - std::max(0.0, scaled_dt));
        continue;  // silent for the whole frame
      }
      // The source starts partway through the block: with 960 frames, a scaled_dt of 0.02 and
      // 0.005 left, it starts at frame 240.
      offset = static_cast<std::size_t>(static_cast<double>(frames) * (s->delay_ / scaled_dt));
      s->delay_ = 0;
    }
    RenderSource(*s, offset, frames - std::min(offset, frames), block_);
  }
  EndMix(block_);
  // Clamping waits until EndMix has added the buses, so loud sources can still cancel each other
  // out before the limit applies.
  for (float& x : block_) x = std::clamp(x, -1.f, 1.f);
  sink_->Write(block_);
  if (recorder_) recorder_->Write(block_);
}

void AudioMixer::Render(std::size_t frames, std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.f);
  frames = std::min(frames, out.size() / kChannels);
  BeginMix(frames);
  for (AudioSource* s : sources_)
    if (s->playing_ && s->delay_ <= 0) RenderSource(*s, 0, frames, out);
  EndMix(out);
  for (float& x : out) x = std::clamp(x, -1.f, 1.f);
}

void AudioMixer::EnsureSettings() {
  if (settings_loaded_) return;
  // Set before the attempt, so a missing or broken file is tried once and not on every frame.
  settings_loaded_ = true;
  std::error_code ec;
  if (!std::filesystem::exists(Resources::root() + "/" + kSettingsPath + ".json", ec)) return;
  if (auto loaded = LoadSettings(kSettingsPath); !loaded.ok())
    Log::Error("[Audio] The mixer's settings do not load: " + loaded.error().message);
}

Result<void> AudioMixer::LoadSettings(std::string_view path) {
  // Marks the settings as loaded even on failure, so EnsureSettings does not later put the default
  // asset over an explicit choice.
  settings_loaded_ = true;
  auto loaded = Resources::Load<AudioMixerSettings>(path);
  // A failed load returns before anything is replaced, leaving the previous settings and
  // parameters in force.
  if (!loaded.ok()) return loaded.error();
  settings_ = *loaded.value();
  parameters_.Reset(settings_);
  return {};
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  EnsureSettings();
  return parameters_.Set(name, value);
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) {
  EnsureSettings();
  return parameters_.Get(name);
}

bool AudioMixer::ClearFloat(std::string_view name) {
  EnsureSettings();
  return parameters_.Clear(name);
}

// The result points into settings_, so it must not be kept across a LoadSettings call.
const AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) {
  EnsureSettings();
  for (const AudioMixerSnapshot& s : settings_.snapshots)
    if (s.name == name) return &s;
  Log::Warning("[Audio] The mixer has no snapshot \"" + std::string(name) + "\"");
  return nullptr;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
  EnsureSettings();
  parameters_.TransitionTo(snapshot, seconds);
}

// Multiplies volumes and attenuations from the group up to its root: a volume of 0.5 with a stage
// at -20 dB gives 0.5 x 0.1 = 0.05. A stage at -80 dB or below silences the whole chain, and one
// whose parameter is unknown changes nothing.
float AudioMixer::GroupGain(const AudioMixerGroup& group) {
  EnsureSettings();
  float gain = 1;
  for (const AudioMixerGroup* g = &group; g; g = g->parentGroup.get()) {
    gain *= g->volume;
    for (const AudioMixerStage& stage : g->stages) {
      if (stage.kind != "attenuation") continue;
      std::optional<float> db = parameters_.Get(stage.parameter);
      if (!db) continue;
      if (*db <= kSilentDb) return 0;
      gain *= static_cast<float>(std::pow(10.0, *db / 20.0));
    }
  }
  return gain;
}

void AudioMixer::BeginMix(std::size_t frames) {
  routes_.clear();
  bus_order_.clear();
  for (Bus& bus : buses_) {
    bus.prepared = false;
    bus.samples.assign(frames * kChannels, 0.f);
  }
  bus_frames_ = frames;
}

// Finds or creates the group's bus and prepares it once per frame. It returns -1 for a group
// without a low-pass stage; the last such stage counts if there are several. The bus returned may
// be off, so callers check that too.
int AudioMixer::BusOf(const AudioMixerGroup* group) {
  const AudioMixerStage* lowpass = nullptr;
  for (const AudioMixerStage& stage : group->stages)
    if (stage.kind == "lowpass") lowpass = &stage;
  if (!lowpass) return -1;
  int index = -1;
  for (std::size_t i = 0; i < buses_.size(); ++i)
    if (buses_[i].group == group) index = static_cast<int>(i);
  if (index < 0) {
    index = static_cast<int>(buses_.size());
    buses_.push_back(Bus{});
    buses_.back().group = group;
    buses_.back().samples.assign(bus_frames_ * kChannels, 0.f);
  }
  if (buses_[index].prepared) return index;
  buses_[index].prepared = true;
  std::optional<float> hz = parameters_.Get(lowpass->parameter);
  const bool on = hz && *hz < kLowPassOff;
  // A filter that was bypassed still holds old samples; clearing it keeps them out of the new
  // sound.
  if (on && !buses_[index].on) buses_[index].filter.Reset();
  buses_[index].on = on;
  if (!on) return index;
  buses_[index].filter.SetCutoff(*hz, kSampleRate);
  int depth = 0, target = -1;
  // The walk goes on after the target is found because depth must count every parent, which
  // EndMix's order relies on.
  for (const AudioMixerGroup* g = group->parentGroup.get(); g; g = g->parentGroup.get(), ++depth) {
    if (target >= 0) continue;
    // This call can append to buses_ and move its elements, so buses are reached by index here and
    // no reference is held across it.
    int above = BusOf(g);
    if (above >= 0 && buses_[above].on) target = above;
  }
  buses_[index].depth = depth;
  buses_[index].target = target;
  bus_order_.push_back(index);
  return index;
}

// Caches one route per group and frame. The reference lasts only until the next route is added.
const AudioMixer::Route& AudioMixer::RouteOf(const AudioMixerGroup& group) {
  for (const Route& r : routes_)
    if (r.group == &group) return r;
  int bus = -1;
  for (const AudioMixerGroup* g = &group; g && bus < 0; g = g->parentGroup.get()) {
    int b = BusOf(g);
    if (b >= 0 && buses_[b].on) bus = b;
  }
  routes_.push_back(Route{&group, GroupGain(group), bus});
  return routes_.back();
}

void AudioMixer::EndMix(std::span<float> out) {
  // Deeper buses go first, so a parent has received all its children's sound before its own filter
  // runs.
  std::stable_sort(bus_order_.begin(), bus_order_.end(),
                   [&](int a, int b) { return buses_[a].depth > buses_[b].depth; });
  for (int index : bus_order_) {
    Bus& bus = buses_[index];
    bus.filter.Process(bus.samples);
    float* dst = bus.target >= 0 ? buses_[bus.target].samples.data() : out.data();
    const std::size_t n = std::min(bus.samples.size(), bus.target >= 0 ? buses_[bus.target].samples.size() : out.size());
    for (std::size_t i = 0; i < n; ++i) dst[i] += bus.samples[i];
  }
}

void AudioMixer::RenderSource(AudioSource& s, std::size_t offset, std::size_t frames, std::span<float> out) {
  const AudioClip* clip = s.clip_.get();
  if (!clip || clip->loadState() != AudioDataLoadState::Loaded || clip->samples() == 0) {
    s.Halt();  // a failed or unloaded clip stops the source
    return;
  }
  // A source with a pitch of 0 or less stays playing but does not advance.
  if (frames == 0 || s.pitch_ <= 0) return;
  const int channels = clip->channels();
  const int converter = quality_ == ResamplerQuality::Sinc ? SRC_SINC_FASTEST : SRC_LINEAR;
  // A converter is created for one channel count and one type, so a change in either needs a new
  // one.
  if (!s.resampler_ || s.resampler_channels_ != channels || s.resampler_type_ != converter) {
    if (s.resampler_) src_delete(s.resampler_);
    int error = 0;
    s.resampler_ = src_callback_new(&SourceFeed::Read, converter, channels, &error, &s);
    s.resampler_channels_ = channels;
    s.resampler_type_ = converter;
    // The old converter had read ahead of what was heard, so reading resumes from position_
    // instead of the old cursor.
    s.read_cursor_ = static_cast<long>(s.position_);  // a fresh converter holds no input
    if (!s.resampler_) {
      Log::Error(std::string("[Audio] Cannot start a resampler: ") + src_strerror(error), &s);
      s.Halt();
      return;
    }
  }
  // Output frames per clip frame: a 24000 Hz clip at pitch 1 gives 2, at pitch 2 gives 1.
  double ratio = static_cast<double>(kSampleRate) / (clip->frequency() * static_cast<double>(s.pitch_));
  ratio = std::clamp(ratio, 1.0 / 256, 256.0);
  s.ratio_ = ratio;
  scratch_.resize(frames * channels);
  long got = src_callback_read(s.resampler_, ratio, static_cast<long>(frames), scratch_.data());
  if (got < 0) got = 0;

  // Converts output back to clip frames: 480 frames at ratio 2 advance the position by 240.
  s.position_ += got / ratio;
  if (s.loop_) s.position_ = std::fmod(s.position_, static_cast<double>(clip->samples()));

  float* mix = out.data();
  // Muting takes effect after resampling, which is why a muted source keeps its place in time.
  float base = s.mute_ ? 0.f : s.volume_;
  if (s.group_ && base > 0) {
    const Route& route = RouteOf(*s.group_);
    base *= route.gain;
    if (route.bus >= 0) mix = buses_[route.bus].samples.data();
  }
  if (base > 0) {
    float pan = s.pan_stereo_;
    float flat_left = pan > 0 ? 1 - pan : 1, flat_right = pan < 0 ? 1 + pan : 1;
    float blend = s.spatial_blend_, attenuation = 1;
    if (blend > 0) {
      Vector3 ear = listeners_.empty() ? Vector3{} : listeners_.front()->position();
      attenuation = Rolloff(s, Vector3::Distance(s.object().position(), ear));
    }
    // Pan touches only the flat share: pan 0.5 gives left 0.5 and right 1 at blend 0, and equal
    // sides at blend 1.
    float left = base * ((1 - blend) * flat_left + blend * attenuation);
    float right = base * ((1 - blend) * flat_right + blend * attenuation);
    float* dst = mix + offset * kChannels;
    const float* src = scratch_.data();
    for (long i = 0; i < got; ++i, src += channels, dst += kChannels) {
      // Mono feeds both sides; channels past the second are not mixed.
      float l = src[0], r = channels > 1 ? src[1] : src[0];
      dst[0] += l * left;
      dst[1] += r * right;
    }
  }
  if (got < static_cast<long>(frames) && !s.loop_) s.Halt();  // the clip ended
}

}  // namespace engine
