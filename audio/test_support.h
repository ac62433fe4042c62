// Test fixture for the audio library: an engine on the manual clock with the
// capture sink, a seeded shared generator, in-memory tone clips, and readings
// of the mixed samples (levels over a span, onsets).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/sound_clip.h"
#include "audio/sound_cue.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/engine/mixer.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"

namespace audio::test {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRate = engine::AudioMixer::kSampleRate;

// A sine of the given frequency and peak, mono, at the mixer's rate.
inline std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds, float hz = 1000.0f,
                                               float peak = 0.5f, int rate = kRate) {
  std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = peak * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
  }
  return engine::AudioClip::Create(name, std::move(samples), 1, rate);
}

// A SoundClip asset over a clip.
inline std::shared_ptr<SoundClip> ClipSound(std::shared_ptr<engine::AudioClip> clip, bool loop = false) {
  auto sound = std::make_shared<SoundClip>();
  sound->m_audioClip = std::move(clip);
  sound->m_loop = loop;
  sound->name = sound->m_audioClip ? sound->m_audioClip->name() : "";
  return sound;
}

inline SoundCue::SoundCueElement Element(std::shared_ptr<ISound> sound, int weighting = 1) {
  SoundCue::SoundCueElement element;
  element.m_sound = std::move(sound);
  element.m_weighting = weighting;
  return element;
}

// A cue over the sounds, every element with weight 1, repeat limit off.
inline std::shared_ptr<SoundCue> Cue(std::vector<std::shared_ptr<ISound>> sounds,
                                     SoundCue::PlaybackType type = SoundCue::PlaybackType::Random) {
  auto cue = std::make_shared<SoundCue>();
  cue->name = "cue";
  cue->m_playbackType = type;
  cue->m_soundProperties.m_minRepeatTime = 0.0f;
  for (auto& sound : sounds) cue->m_elements.push_back(Element(std::move(sound)));
  return cue;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Logs go to the data folder: never a real profile's.
    if (std::getenv("TURFSTORM_DATA_DIR") == nullptr) {
      static const std::string folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("turfstorm-audio-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
      }();
      setenv("TURFSTORM_DATA_DIR", folder.c_str(), 1);
    }
    engine::EngineOptions options;
    options.audio = engine::AudioOutput::Capture;
    engine_ = std::make_unique<engine::Engine>(options);
    engine::Time::SetTimeScale(1.0f);
    engine::Random::InitState(20240611);
    AudioManager::Init();
  }

  void TearDown() override {
    engine_.reset();
    engine::Resources::SetRoot("");
  }

  // An active pooled manager on its own object.
  AudioManager* MakeManager(int sources = AudioManager::kDefaultPoolSize) {
    return engine::Object::Create("AudioManager")->AddComponent<AudioManager>(sources);
  }

  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine_->Step(dt);
  }
  void StepSeconds(double seconds, float dt = kDt) { Step(static_cast<int>(std::lround(seconds / dt)), dt); }

  const std::vector<float>& Captured() const { return engine_->audio().capture()->samples(); }
  // Seconds of sound captured so far.
  double CapturedSeconds() const { return static_cast<double>(Captured().size() / 2) / kRate; }

  // Peak-equivalent level (RMS x sqrt 2) of the left channel over [t0, t1) seconds of capture.
  float Level(double t0, double t1) const {
    const auto& s = Captured();
    const size_t frames = s.size() / 2;
    size_t a = std::min(frames, static_cast<size_t>(std::max(0.0, t0) * kRate));
    size_t b = std::min(frames, static_cast<size_t>(std::max(0.0, t1) * kRate));
    if (b <= a) return 0.0f;
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[2 * i]) * s[2 * i];
    return static_cast<float>(std::sqrt(2.0 * sum / static_cast<double>(b - a)));
  }

  // Peak-equivalent level of one frequency over [t0, t1), so that tracks of
  // different pitch can be told apart in one mix.
  float ToneLevel(double t0, double t1, double hz) const {
    const auto& s = Captured();
    const size_t frames = s.size() / 2;
    size_t a = std::min(frames, static_cast<size_t>(std::max(0.0, t0) * kRate));
    size_t b = std::min(frames, static_cast<size_t>(std::max(0.0, t1) * kRate));
    if (b <= a) return 0.0f;
    double re = 0.0, im = 0.0;
    for (size_t i = a; i < b; ++i) {
      const double phase = 2.0 * M_PI * hz * static_cast<double>(i) / kRate;
      re += s[2 * i] * std::cos(phase);
      im += s[2 * i] * std::sin(phase);
    }
    return static_cast<float>(2.0 * std::sqrt(re * re + im * im) / static_cast<double>(b - a));
  }

  // Capture times (seconds) where sound begins after at least `gap` seconds below the threshold.
  std::vector<double> Onsets(float threshold = 0.02f, double gap = 0.05) const {
    const auto& s = Captured();
    std::vector<double> onsets;
    double silentSince = -1e9;
    bool sounding = false;
    for (size_t i = 0; i < s.size() / 2; ++i) {
      const double t = static_cast<double>(i) / kRate;
      if (std::fabs(s[2 * i]) >= threshold) {
        if (!sounding && t - silentSince >= gap) onsets.push_back(t);
        sounding = true;
        silentSince = t;
      } else if (t - silentSince > 0.002) {
        sounding = false;  // 2 ms without a sample above the threshold
      }
    }
    return onsets;
  }

  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace audio::test
