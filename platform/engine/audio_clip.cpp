/*
 * Makes clips from files or from samples in memory and moves them between load states. A file clip
 * has its header read at once and its samples decoded by LoadAudioData, which checks the header
 * again because the file is opened afresh. UnloadAudioData drops the samples but leaves the path,
 * so the clip can be decoded again.
 */
#include "platform/engine/audio_clip.h"

#include <sndfile.h>

#include <filesystem>

#include "platform/engine/log.h"

namespace engine {

namespace {

// Beyond this a header is taken as hostile rather than as a very long sound.
constexpr sf_count_t kMostSamples = sf_count_t{1} << 31;

// The limit counts samples over all channels, so a stereo file may have at most 2^30 frames. A
// file with no frames passes.
bool Plausible(const SF_INFO& info) {
  return info.channels >= 1 && info.channels <= 16 && info.samplerate >= 1 && info.samplerate <= 768000 &&
         info.frames >= 0 && info.frames * info.channels <= kMostSamples;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(std::string path, std::string name) {
  // The constructor is private, which std::make_shared could not reach.
  auto clip = std::shared_ptr<AudioClip>(new AudioClip);
  // The name is taken before the path is moved from: "sfx/kick.ogg" gives "kick".
  clip->name_ = name.empty() ? std::filesystem::path(path).stem().string() : std::move(name);
  clip->path_ = std::move(path);
  // libsndfile wants the format field zeroed before it opens a file for reading. If the header
  // cannot be used, the clip stays Unloaded with a length of 0, and LoadAudioData reports the
  // failure.
  SF_INFO info{};
  if (SNDFILE* file = sf_open(clip->path_.c_str(), SFM_READ, &info)) {
    if (Plausible(info)) {
      clip->samples_ = static_cast<int>(info.frames);
      clip->frequency_ = info.samplerate;
      clip->channels_ = info.channels;
    }
    sf_close(file);
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip);
  clip->name_ = std::move(name);
  if (channels < 1 || frequency < 1) {
    clip->state_ = AudioDataLoadState::Failed;
    return clip;
  }
  // Drops an incomplete last frame: 7 stereo samples become 6, which is 3 frames.
  interleaved.resize(interleaved.size() / channels * channels);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->samples_ = static_cast<int>(interleaved.size() / channels);
  clip->data_ = std::move(interleaved);
  clip->state_ = AudioDataLoadState::Loaded;
  return clip;
}

bool AudioClip::LoadAudioData() {
  if (state_ == AudioDataLoadState::Loaded) return true;
  // Failed is final, so a bad file is not tried again on each call.
  if (state_ != AudioDataLoadState::Unloaded || path_.empty()) return false;
  state_ = AudioDataLoadState::Loading;
  SF_INFO info{};
  SNDFILE* file = sf_open(path_.c_str(), SFM_READ, &info);
  if (!file) {
    state_ = AudioDataLoadState::Failed;
    // No handle exists after a failed open, so the error is asked for with a null one.
    Log::Warning("[Audio] Cannot load " + path_ + ": " + sf_strerror(nullptr), name_);
    return false;
  }
  if (!Plausible(info)) {
    sf_close(file);
    state_ = AudioDataLoadState::Failed;
    Log::Warning("[Audio] Cannot load " + path_ + ": implausible format", name_);
    return false;
  }
  std::vector<float> data(static_cast<std::size_t>(info.frames * info.channels));
  sf_count_t read = sf_readf_float(file, data.data(), info.frames);
  sf_close(file);
  if (read < 0) read = 0;
  // The decoder may deliver fewer frames than the header promised. The buffer and samples_ follow
  // what was read, so length() can change on loading.
  data.resize(static_cast<std::size_t>(read * info.channels));
  data_ = std::move(data);
  samples_ = static_cast<int>(read);
  frequency_ = info.samplerate;
  channels_ = info.channels;
  state_ = AudioDataLoadState::Loaded;
  return true;
}

bool AudioClip::UnloadAudioData() {
  if (state_ != AudioDataLoadState::Loaded) return false;
  if (path_.empty()) return true;  // nothing to read it back from
  data_.clear();
  // clear() alone keeps the memory reserved. The frame count, rate and channels stay, so length()
  // still answers.
  data_.shrink_to_fit();
  state_ = AudioDataLoadState::Unloaded;
  return true;
}

}  // namespace engine
