// AudioClip: sound data decoded with libsndfile (WAV, FLAC, Ogg) at the
// file's own rate, kept as interleaved float samples. A clip made from a file
// starts Unloaded and decodes on LoadAudioData (or when a source plays it); a
// file that does not decode leaves it Failed.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip {
 public:
  // Reads the file's header now (length, rate and channels are known before
  // loading when it is readable) and decodes it later.
  static std::shared_ptr<AudioClip> FromFile(std::string path, std::string name = "");
  // A clip over samples already in memory (interleaved), Loaded at once.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                           int frequency);

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  AudioDataLoadState loadState() const { return state_; }

  // True when the data is loaded afterwards.
  bool LoadAudioData();
  // Releases the decoded samples of a file clip (it goes back to Unloaded).
  // A clip made in memory keeps its data. True when it was loaded.
  bool UnloadAudioData();

  // Seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.f; }
  // Sample frames (per channel).
  int samples() const { return samples_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Interleaved samples; empty unless Loaded.
  const std::vector<float>& data() const { return data_; }

 private:
  AudioClip() = default;

  std::string name_;
  std::string path_;
  AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
  int samples_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  std::vector<float> data_;
};

}  // namespace engine
