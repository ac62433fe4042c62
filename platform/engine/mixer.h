// AudioMixer: renders every playing AudioSource on the main thread, once per
// frame, into 48 kHz stereo float.
//
// Each source goes through libsamplerate at the ratio 48000 / (clip rate x
// pitch), with its linear converter unless told otherwise: the band-limited
// one costs about ten times as much (see bench/engine_bench). Its gain is
// volume x its group's gain (see AudioMixerGroup), blended by spatialBlend
// between the flat part (stereo pan) and the 3D part (roll-off by distance to
// the listener). Muted sources advance silently. A group whose low-pass is
// on gathers what is routed through it on a bus of its own, filters it and
// passes it on to its parent's bus (or the mix); with every low-pass off the
// sources go straight to the mix. The sum is clamped to [-1, 1].
//
// Exposed parameters and snapshots come from content/client/audio/mixer/
// mixer.json when it exists (LoadSettings reads another); transitions move
// on by unscaled time at each frame's mix.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/audio_sink.h"
#include "platform/engine/low_pass_filter.h"
#include "platform/engine/mixer_parameters.h"

namespace engine {

class AudioListener;
class AudioSource;
struct AudioMixerGroup;

enum class ResamplerQuality { Linear, Sinc };

class AudioMixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  AudioMixer(std::unique_ptr<AudioSink> sink, std::unique_ptr<CaptureSink> recorder);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The frame's mix: delays count down by scaled_dt, the sink says how many
  // frames to render, and they go to the sink (and the recorder).
  void MixFrame(double scaled_dt, double unscaled_dt);
  // Renders `frames` frames into out (2 x frames floats), advancing sources.
  // Delays are not counted here.
  void Render(std::size_t frames, std::span<float> out);

  ResamplerQuality resamplerQuality() const { return quality_; }
  void SetResamplerQuality(ResamplerQuality quality) { quality_ = quality; }

  AudioSink& sink() { return *sink_; }
  // The capture sink (the main sink under AudioOutput::Capture, or the
  // recorder), or nullptr.
  CaptureSink* capture();

  // Exposed parameters (dB for attenuation, Hz for low-pass). SetFloat and
  // ClearFloat answer false for a name the mixer does not expose; GetFloat
  // answers nullopt.
  bool SetFloat(std::string_view name, float value);
  std::optional<float> GetFloat(std::string_view name);
  bool ClearFloat(std::string_view name);
  // Nullptr, with a warning, when there is none of that name.
  const AudioMixerSnapshot* FindSnapshot(std::string_view name);
  void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
  // Replaces the parameters and snapshots with the asset at the content path.
  Result<void> LoadSettings(std::string_view path);
  // The group's gain with the parameters as they are now.
  float GroupGain(const AudioMixerGroup& group);

  // Sources and listeners register while enabled.
  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  void Add(AudioListener* listener);
  void Remove(AudioListener* listener);

 private:
  // Where a group's sound goes this frame: its gain, and the bus (index in
  // buses_) of the nearest group at or above it whose low-pass is on, or -1.
  struct Route {
    const AudioMixerGroup* group = nullptr;
    float gain;
    int bus;
  };
  struct Bus {
    const AudioMixerGroup* group = nullptr;
    LowPassFilter filter;
    std::vector<float> samples;
    bool on = false;
    bool prepared = false;  // looked at this frame
    int depth = 0;   // parents above the group
    int target = -1; // the bus it empties into, or -1: the mix
  };

  void EnsureSettings();
  void BeginMix(std::size_t frames);
  void EndMix(std::span<float> out);
  const Route& RouteOf(const AudioMixerGroup& group);
  int BusOf(const AudioMixerGroup* group);
  void RenderSource(AudioSource& source, std::size_t offset, std::size_t frames, std::span<float> out);

  std::unique_ptr<AudioSink> sink_;
  std::unique_ptr<CaptureSink> recorder_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  ResamplerQuality quality_ = ResamplerQuality::Linear;
  std::vector<float> block_;    // the frame's mix
  std::vector<float> scratch_;  // one source's resampled output
  AudioMixerSettings settings_;
  MixerParameters parameters_;
  bool settings_loaded_ = false;
  std::vector<Route> routes_;   // this frame's, by group
  std::vector<Bus> buses_;      // one per group with a low-pass, kept across frames
  std::vector<int> bus_order_;  // this frame's buses that are on, deepest first
  std::size_t bus_frames_ = 0;
};

// The running engine's mixer, or nullptr.
AudioMixer* CurrentMixer();

}  // namespace engine
