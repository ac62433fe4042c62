// AudioMixer: renders every playing AudioSource on the main thread, once per
// frame, into 48 kHz stereo float.
//
// Each source goes through libsamplerate at the ratio 48000 / (clip rate x
// pitch), with its linear converter unless told otherwise: the band-limited
// one costs about ten times as much (see bench/engine_bench). Its gain is volume x mixer group, blended by spatialBlend between
// the flat part (stereo pan) and the 3D part (roll-off by distance to the
// listener). Muted sources advance silently. The sum is clamped to [-1, 1].
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/audio_sink.h"

namespace engine {

class AudioListener;
class AudioSource;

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

  // Sources and listeners register while enabled.
  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  void Add(AudioListener* listener);
  void Remove(AudioListener* listener);

 private:
  void RenderSource(AudioSource& source, std::size_t offset, std::size_t frames, std::span<float> out);

  std::unique_ptr<AudioSink> sink_;
  std::unique_ptr<CaptureSink> recorder_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  ResamplerQuality quality_ = ResamplerQuality::Linear;
  std::vector<float> block_;    // the frame's mix
  std::vector<float> scratch_;  // one source's resampled output
};

// The running engine's mixer, or nullptr.
AudioMixer* CurrentMixer();

}  // namespace engine
