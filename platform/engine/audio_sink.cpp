/*
 * Delivers mixed sound: a sink is asked through FramesWanted how much to render and is then handed
 * the interleaved samples through Write. The null and capture sinks count frames from elapsed
 * time, and the capture sink holds what it gets in memory until WriteWav saves it. The SDL sink
 * ignores elapsed time and tops up the device's queue.
 */
#include "platform/engine/audio_sink.h"

#include <SDL2/SDL.h>
#include <sndfile.h>

#include <cmath>

#include "platform/engine/mixer.h"

namespace engine {

std::size_t NullSink::FramesWanted(double unscaled_dt) {
  if (!(unscaled_dt > 0)) return 0;
  // The fraction is carried over so that rounding does not add up: at 1/1024 s a step is 46.875
  // frames, so the first call returns 46 and the second 47, leaving 0.75.
  carry_ += unscaled_dt * AudioMixer::kSampleRate;
  double whole = std::floor(carry_);
  carry_ -= whole;
  return static_cast<std::size_t>(whole);
}

void CaptureSink::Write(std::span<const float> interleaved) {
  samples_.insert(samples_.end(), interleaved.begin(), interleaved.end());
}

Result<void> CaptureSink::WriteWav(const std::string& path) const {
  SF_INFO info{};
  info.samplerate = AudioMixer::kSampleRate;
  info.channels = AudioMixer::kChannels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return Error{"cannot write " + path + ": " + sf_strerror(nullptr)};
  sf_count_t frames = static_cast<sf_count_t>(samples_.size() / AudioMixer::kChannels);
  sf_count_t written = sf_writef_float(file, samples_.data(), frames);
  sf_close(file);
  if (written != frames) return Error{"cannot write " + path + ": short write"};
  return {};
}

namespace {
constexpr std::size_t kQueueTarget = AudioMixer::kSampleRate / 20;  // about 50 ms
constexpr std::size_t kFrameBytes = sizeof(float) * AudioMixer::kChannels;
}  // namespace

std::unique_ptr<SdlSink> SdlSink::Open(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = 1024;
  want.callback = nullptr;  // queued: nothing of ours runs on SDL's thread
  SDL_AudioSpec have{};
  // With no changes allowed, SDL converts to the hardware's format itself, so `have` needs no
  // check.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    // The error is read before the subsystem is quit; the quit balances the init above.
    if (why) *why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens a device paused, so it has to be started.
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SdlSink>(new SdlSink(device));
}

SdlSink::~SdlSink() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::size_t SdlSink::QueuedFrames() const { return SDL_GetQueuedAudioSize(device_) / kFrameBytes; }

std::size_t SdlSink::FramesWanted(double) {
  std::size_t queued = QueuedFrames();
  // With 1,000 frames queued this asks for 1,400.
  return queued >= kQueueTarget ? 0 : kQueueTarget - queued;
}

void SdlSink::Write(std::span<const float> interleaved) {
  if (interleaved.empty()) return;
  SDL_QueueAudio(device_, interleaved.data(), static_cast<Uint32>(interleaved.size_bytes()));
}

}  // namespace engine
