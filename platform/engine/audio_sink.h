// Where the mixed sound goes: 48 kHz stereo interleaved float frames.
//  - SdlSink queues them on an SDL2 output device (SDL_QueueAudio), keeping
//    about 50 ms queued; no SDL callback runs.
//  - NullSink throws them away, asking for unscaled dt x 48000 frames a frame.
//  - CaptureSink keeps every frame (as the main sink, or as a recorder beside
//    another sink) and writes WAV files.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/result.h"

namespace engine {

enum class AudioOutput { Auto, Sdl, Null, Capture };

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // How many frames to render for a frame of unscaled_dt seconds.
  virtual std::size_t FramesWanted(double unscaled_dt) = 0;
  virtual void Write(std::span<const float> interleaved) = 0;
};

class NullSink : public AudioSink {
 public:
  std::size_t FramesWanted(double unscaled_dt) override;
  void Write(std::span<const float>) override {}

 private:
  double carry_ = 0;  // fractions of a frame left over from earlier frames
};

class CaptureSink : public NullSink {
 public:
  void Write(std::span<const float> interleaved) override;

  // Every frame written so far, interleaved left, right.
  const std::vector<float>& samples() const { return samples_; }
  std::size_t frames() const { return samples_.size() / 2; }
  void Clear() { samples_.clear(); }
  // 32-bit float WAV at 48 kHz, stereo.
  Result<void> WriteWav(const std::string& path) const;

 private:
  std::vector<float> samples_;
};

class SdlSink : public AudioSink {
 public:
  // Nullptr when SDL's audio cannot start or no device opens; why is in *why.
  static std::unique_ptr<SdlSink> Open(std::string* why = nullptr);
  ~SdlSink() override;

  std::size_t FramesWanted(double unscaled_dt) override;
  void Write(std::span<const float> interleaved) override;
  // Frames still waiting in SDL's queue.
  std::size_t QueuedFrames() const;

 private:
  explicit SdlSink(unsigned device) : device_(device) {}
  unsigned device_;
};

}  // namespace engine
