/*
 * Plays short generated clips through a running engine and measures the sound its capture sink
 * recorded. The fixture writes a sine and a click to temporary WAV files, and each test starts
 * sources on them or on a file of its own. Run steps the engine and returns just the samples
 * rendered during that call, which the helpers reduce to a level, a peak or the time of the last
 * sound. Expected values follow from the sine's amplitude of 0.5 and its length of one second.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_listener.h"
#include "platform/engine/audio_mixer_group.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/mixer.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

constexpr int kRate = AudioMixer::kSampleRate;

// Returns void because the ASSERT macros can only be used in such functions.
void WriteWav(const std::string& path, const std::vector<float>& interleaved, int channels, int rate) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(interleaved.size() / channels));
  sf_close(file);
}

class AudioTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    // 1 s of a 440 Hz sine at 0.5, 22050 Hz mono.
    std::vector<float> sine(22050);
    // One second holds 440 whole cycles, so a loop joins end to start without a jump.
    for (std::size_t i = 0; i < sine.size(); ++i)
      sine[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / 22050.0));
    WriteWav(files_ / "sine.wav", sine, 1, 22050);
    // A 48 kHz stereo click: 48 frames at 0.8, then 0.1 s of silence.
    std::vector<float> click(2 * 4848, 0.f);
    // Interleaved, so 96 floats fill both channels of 48 frames. The click is already at the
    // mixer's rate, while the sine has to be resampled.
    for (int i = 0; i < 2 * 48; ++i) click[i] = 0.8f;
    WriteWav(files_ / "click.wav", click, 2, kRate);
    sine_ = AudioClip::FromFile(files_ / "sine.wav");
    click_ = AudioClip::FromFile(files_ / "click.wav");
  }

  AudioSource* Source(std::shared_ptr<AudioClip> clip, float volume = 1) {
    auto* source = Object::Create("source")->AddComponent<AudioSource>();
    // SetClip halts the source, so it comes back stopped at frame 0 and the test decides when it
    // starts.
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    return source;
  }

  // Runs for `seconds` at dt and returns what the mix rendered meanwhile.
  std::vector<float> Run(double seconds, float dt = 0.25f) {
    CaptureSink& capture = *engine_.audio().capture();
    // An index rather than an iterator, since the vector may reallocate while the engine steps.
    // The capture is not cleared, so earlier sound stays in front of it.
    std::size_t from = capture.samples().size();
    // The small margin keeps rounding in the summed time from adding a step: 0.75 s at 0.25 s is
    // exactly three steps of 12,000 frames.
    for (double t = 0; t < seconds - 1e-9; t += dt) engine_.Step(dt);
    return {capture.samples().begin() + from, capture.samples().end()};
  }

  // Picks the left channel between two times counted from the start of the given mix; a range past
  // its end is cut short.
  static std::vector<float> Left(const std::vector<float>& stereo, double from_s, double to_s) {
    std::vector<float> out;
    for (std::size_t f = static_cast<std::size_t>(from_s * kRate); f < std::min(stereo.size() / 2, std::size_t(to_s * kRate)); ++f)
      out.push_back(stereo[2 * f]);
    return out;
  }
  static double Rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x) sum += double(v) * v;
    return x.empty() ? 0 : std::sqrt(sum / x.size());
  }
  static float Peak(const std::vector<float>& x) {
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    return peak;
  }
  // Index of the last sample louder than the threshold, as seconds.
  static double LastSound(const std::vector<float>& stereo, float threshold = 1e-3f) {
    // Testing before decrementing lets the unsigned index reach 0 without wrapping. Either channel
    // counts, and i / 2 turns a sample index into a frame; silence gives -1.
    for (std::size_t i = stereo.size(); i-- > 0;)
      if (std::fabs(stereo[i]) > threshold) return double(i / 2) / kRate;
    return -1;
  }

  // Declared before the clips so that it is destroyed after them: they load on demand and need
  // their files until then.
  testing::TempDir files_;
  std::shared_ptr<AudioClip> sine_, click_;
};

// The RMS of a sine is its amplitude over the square root of 2, here about 0.354.
const double kSineRms = 0.5 / std::sqrt(2.0);

// Each row plays its sources together and compares the left channel's level and peak with the
// expected gain. Two sines in phase just reach 1.0; three would reach 1.5 and must be cut to 1. A
// negative rms marks that clamped row, whose level is only checked against a lower bound.
TEST_F(AudioTest, GainsAddAndTheSumIsClamped) {
  auto group = std::make_shared<AudioMixerGroup>(AudioMixerGroup{"SFX", 0.5f});
  struct Row {
    const char* what;
    std::vector<float> volumes;
    bool grouped;
    double rms;
    float peak;
  } rows[] = {
      {"one source", {1}, false, kSineRms, 0.5f},
      {"volume 0.5 halves it", {0.5f}, false, kSineRms / 2, 0.25f},
      {"a group of 0.5 halves it", {1}, true, kSineRms / 2, 0.25f},
      {"volume above 1 is clamped", {4}, false, kSineRms, 0.5f},
      {"two sources add", {1, 1}, false, 2 * kSineRms, 1.0f},
      {"three at full clamp at 1", {1, 1, 1}, false, -1, 1.0f},
  };
  for (const Row& row : rows) {
    std::vector<AudioSource*> sources;
    for (float v : row.volumes) {
      sources.push_back(Source(sine_, v));
      if (row.grouped) sources.back()->SetOutputAudioMixerGroup(group);
      sources.back()->Play();
    }
    // Leaves out the start and end of the run, so only the steady part of the sine is measured.
    auto left = Left(Run(0.75), 0.1, 0.7);
    if (row.rms > 0) {
      EXPECT_NEAR(Rms(left), row.rms, 0.01 * row.rms) << row.what;
    }
    EXPECT_NEAR(Peak(left), row.peak, 0.01) << row.what;
    if (row.rms < 0) {
      EXPECT_EQ(Peak(left), 1.0f) << row.what;
      EXPECT_GT(Rms(left), 0.6) << row.what;  // flattened tops, not silence
    }
    // The one-second clip is still playing after 0.75 s, so it is removed and the engine stepped
    // once to keep it out of the next row.
    for (AudioSource* s : sources) Destroy(&s->object());
    Run(0.25);
  }
}

// Runs once for each resampler quality. The small step of 0.05 s lets the end of playback be
// placed more closely than the default 0.25 s would.
TEST_F(AudioTest, TheResampledSineKeepsItsPitchAndPitchTwoEndsInHalfTheTime) {
  for (ResamplerQuality quality : {ResamplerQuality::Linear, ResamplerQuality::Sinc}) {
    engine_.audio().SetResamplerQuality(quality);
    const char* name = quality == ResamplerQuality::Linear ? "linear" : "sinc";
    AudioSource* source = Source(sine_);
    source->Play();
    auto mix = Run(1.5, 0.05f);
    auto left = Left(mix, 0.1, 0.9);
    int crossings = 0;
    for (std::size_t i = 1; i < left.size(); ++i) crossings += (left[i - 1] < 0) != (left[i] < 0) ? 1 : 0;
    // A sine crosses zero twice a cycle: 440 Hz over the 0.8 s window gives 704 crossings, and 704
    // / 0.8 / 2 is 440 again.
    EXPECT_NEAR(crossings / 0.8 / 2, 440.0, 2.0) << name;
    EXPECT_NEAR(Rms(left), kSineRms, 0.01 * kSineRms) << name;
    EXPECT_NEAR(LastSound(mix), 1.0, 0.01) << name;
    EXPECT_FALSE(source->isPlaying()) << name;

    source->SetPitch(2);
    source->Play();
    // At pitch 2, 0.45 s uses 0.9 s of the clip, so it is still playing; the next 0.25 s takes it
    // past the end at 0.5 s.
    auto fast = Run(0.45, 0.05f);
    EXPECT_TRUE(source->isPlaying()) << name;
    auto rest = Run(0.25, 0.05f);
    EXPECT_FALSE(source->isPlaying()) << name;
    fast.insert(fast.end(), rest.begin(), rest.end());
    EXPECT_NEAR(LastSound(fast), 0.5, 0.01) << name;
    Destroy(&source->object());
  }
}

TEST_F(AudioTest, ALoopPassesTheEndAndAOneShotStops) {
  AudioSource* looped = Source(sine_);
  looped->SetLoop(true);
  looped->Play();
  auto mix = Run(1.75);
  EXPECT_TRUE(looped->isPlaying());
  // This window lies wholly in the second pass, so silence after the first end would fail it.
  EXPECT_NEAR(Rms(Left(mix, 1.1, 1.7)), kSineRms, 0.01);
  EXPECT_NEAR(looped->time(), 0.75, 0.01);

  looped->SetLoop(false);  // it finishes this pass and stops
  mix = Run(0.5);
  EXPECT_FALSE(looped->isPlaying());
  // The pass stood at 0.75 s, which leaves 0.25 s of sound; the natural end then rewinds to 0.
  EXPECT_NEAR(LastSound(mix), 0.25, 0.01);
  EXPECT_EQ(looped->timeSamples(), 0);
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnmutingResumesWhereTimeGotTo) {
  AudioSource* source = Source(sine_);
  source->Play();
  Run(0.25);
  source->Pause();
  float held = source->time();
  EXPECT_NEAR(held, 0.25, 0.01);
  EXPECT_FALSE(source->isPlaying());
  // Exact zero: a paused source adds nothing to the mix, though the engine goes on rendering.
  EXPECT_EQ(Peak(Run(0.5)), 0.f);
  EXPECT_EQ(source->time(), held);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(LastSound(Run(1.0)), 0.75, 0.01);  // the rest of the second

  source->UnPause();  // not paused: nothing
  EXPECT_FALSE(source->isPlaying());

  source->SetMute(true);
  source->Play();
  EXPECT_EQ(Peak(Run(0.5)), 0.f);
  EXPECT_NEAR(source->time(), 0.5, 0.01);  // muted, it went on
  source->SetMute(false);
  auto rest = Run(0.75);
  // Half the clip went by while muted, so 0.5 s is left. Had muting held the position, the sound
  // would last until 0.75 s.
  EXPECT_NEAR(LastSound(rest), 0.5, 0.01);
  EXPECT_GT(Peak(rest), 0.49f);
}

TEST_F(AudioTest, PlayDelayedWaitsInScaledFrames) {
  AudioSource* source = Source(click_);
  source->PlayDelayed(0.5f);
  EXPECT_TRUE(source->isPlaying());
  auto mix = Run(1.0);
  std::size_t first = 0;
  while (first < mix.size() && mix[first] == 0.f) ++first;
  // The index counts interleaved samples, so half of it is the frame: 0.5 s x 48,000 = 24,000.
  EXPECT_EQ(first / 2, 24000u);  // two silent frames of 12,000
  // Ten frames into the 48-frame click, away from its edge.
  EXPECT_NEAR(mix[2 * 24010], 0.8f, 0.01f);

  // With time stopped, the delay holds.
  Time::SetTimeScale(0);
  source->PlayDelayed(0.25f);
  // The capture is paced by unscaled time, so silent frames are still rendered while the scaled
  // delay stands still.
  EXPECT_EQ(Peak(Run(1.0)), 0.f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, ThreeDimensionalRolloffAndStereoPan) {
  Object::Create("ears")->AddComponent<AudioListener>();
  // With distances 1 and 10, linear rolloff at 5.5 gives (10 - 5.5) / 9 = 0.5, and logarithmic at
  // 4 gives 1 / 4. A blend of 0.5 averages the flat gain 1 with the rolled-off 0. Panning lowers
  // only the opposite channel: 0.5 to the right leaves left at 0.5 and right at 1.
  struct Row {
    const char* what;
    AudioRolloffMode mode;
    float blend, pan, distance;
    double left, right;  // gain of each channel
  } rows[] = {
      {"linear, at max distance", AudioRolloffMode::Linear, 1, 0, 10, 0, 0},
      {"linear, beyond it", AudioRolloffMode::Linear, 1, 0, 30, 0, 0},
      {"linear, at min distance", AudioRolloffMode::Linear, 1, 0, 1, 1, 1},
      {"linear, inside min distance", AudioRolloffMode::Linear, 1, 0, 0.5f, 1, 1},
      {"linear, halfway", AudioRolloffMode::Linear, 1, 0, 5.5f, 0.5, 0.5},
      {"logarithmic, at 4x min distance", AudioRolloffMode::Logarithmic, 1, 0, 4, 0.25, 0.25},
      {"half blended, at max distance", AudioRolloffMode::Linear, 0.5f, 0, 10, 0.5, 0.5},
      {"flat, panned left", AudioRolloffMode::Linear, 0, -1, 10, 1, 0},
      {"flat, half right", AudioRolloffMode::Linear, 0, 0.5f, 10, 0.5, 1},
  };
  for (const Row& row : rows) {
    AudioSource* source = Source(sine_);
    source->SetRolloffMode(row.mode);
    source->SetMinDistance(1);
    source->SetMaxDistance(10);
    source->SetSpatialBlend(row.blend);
    source->SetPanStereo(row.pan);
    source->object().SetPosition({0, row.distance, 0});
    source->Play();
    auto mix = Run(0.5);
    std::vector<float> left, right;
    for (std::size_t f = kRate / 10; f < mix.size() / 2; ++f) {
      left.push_back(mix[2 * f]);
      right.push_back(mix[2 * f + 1]);
    }
    EXPECT_NEAR(Rms(left), row.left * kSineRms, 0.005) << row.what;
    EXPECT_NEAR(Rms(right), row.right * kSineRms, 0.005) << row.what;
    // The tolerance above would let a faint leak through, so a gain of 0 is also held to exact
    // silence.
    if (row.left == 0) {
      EXPECT_EQ(Peak(left), 0.f) << row.what;
    }
    Destroy(&source->object());
    Run(0.25);
  }
}

TEST_F(AudioTest, AFileThatIsNotAudioLoadsAsFailedAndItsSourceStops) {
  std::ofstream(files_ / "notes.wav") << "these are not samples";
  auto clip = AudioClip::FromFile(files_ / "notes.wav");
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
  EXPECT_FALSE(clip->LoadAudioData());
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Failed);

  AudioSource* source = Source(clip);
  // The clip is already marked Failed, so Play does not load it again, yet still marks the source
  // as playing.
  source->Play();
  EXPECT_TRUE(source->isPlaying());  // until the next mix
  Run(0.25);
  EXPECT_FALSE(source->isPlaying());

  // The good clip loads on demand and can be unloaded again.
  EXPECT_EQ(sine_->loadState(), AudioDataLoadState::Unloaded);
  EXPECT_EQ(sine_->samples(), 22050);  // known from the header
  EXPECT_EQ(sine_->frequency(), 22050);
  EXPECT_EQ(sine_->channels(), 1);
  EXPECT_FLOAT_EQ(sine_->length(), 1.0f);
  EXPECT_TRUE(sine_->LoadAudioData());
  EXPECT_TRUE(sine_->UnloadAudioData());
  EXPECT_EQ(sine_->loadState(), AudioDataLoadState::Unloaded);
}

TEST_F(AudioTest, TheCaptureWritesAWavFileOfWhatWasRendered) {
  Source(click_)->Play();
  auto mix = Run(0.5);
  std::string path = files_ / "capture.wav";
  ASSERT_TRUE(engine_.audio().capture()->WriteWav(path).ok());
  auto back = AudioClip::FromFile(path);
  ASSERT_TRUE(back->LoadAudioData());
  EXPECT_EQ(back->frequency(), kRate);
  EXPECT_EQ(back->channels(), 2);
  // The file holds 32-bit floats like the capture, so the samples must match exactly, not just
  // closely.
  EXPECT_EQ(back->data(), engine_.audio().capture()->samples());
}

}  // namespace
}  // namespace engine
