// The mixer's groups, exposed parameters, low-pass and snapshots, heard
// through the capture sink with the authored mixer (content/client/audio/mixer).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_mixer_group.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/mixer.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

constexpr int kRate = AudioMixer::kSampleRate;

// The clip is exactly one second of mono, so a tone of a whole number of hertz fits whole cycles
// into it (440 Hz gives 440) and loops without a click at the seam that would add to the measured
// level.
std::shared_ptr<AudioClip> Sine(float hz, float amplitude = 0.25f) {
  std::vector<float> samples(kRate);
  for (int i = 0; i < kRate; ++i)
    samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / kRate));
  return AudioClip::Create("sine", std::move(samples), 1, kRate);
}

// The listening tests share one path: Group loads an authored group, Play starts a looping source
// into it, Listen steps the engine and returns what reached the capture sink, and Rms reduces that
// to one level. Levels are then compared as ratios between two such measurements.
class MixerTest : public testing::EngineTest {
 protected:
  AudioMixer& mixer() { return engine_.audio(); }

  std::shared_ptr<AudioMixerGroup> Group(const char* name) {
    auto group = Resources::Load<AudioMixerGroup>(std::string("audio/mixer/") + name);
    EXPECT_TRUE(group.ok()) << group.error().message;
    return group.ok() ? group.value() : nullptr;
  }

  AudioSource* Play(std::shared_ptr<AudioClip> clip, std::shared_ptr<AudioMixerGroup> group) {
    auto* source = Object::Create("source")->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(true);
    source->SetOutputAudioMixerGroup(std::move(group));
    source->Play();
    return source;
  }

  // The left channel of what the mix renders over the next `seconds`.
  std::vector<float> Listen(double seconds, float dt = 0.05f) {
    CaptureSink& capture = *mixer().capture();
    std::size_t from = capture.samples().size();
    // Each Step adds dt seconds of mix, so 0.5 s at the default 0.05 takes ten steps; the small
    // tolerance absorbs rounding in t.
    for (double t = 0; t < seconds - 1e-9; t += dt) engine_.Step(dt);
    std::vector<float> left;
    // Samples are interleaved left, right, so every second one from an even start is the left
    // channel.
    for (std::size_t i = from; i < capture.samples().size(); i += 2) left.push_back(capture.samples()[i]);
    return left;
  }
  // RMS past the first 0.1 s, where a filter has settled.
  static double Rms(const std::vector<float>& x) {
    double sum = 0;
    std::size_t n = 0;
    // Skips kRate / 10 samples; a recording of 0.1 s or less leaves n at 0 and gives level 0
    // instead of a division by zero.
    for (std::size_t i = kRate / 10; i < x.size(); ++i, ++n) sum += double(x[i]) * x[i];
    return n ? std::sqrt(sum / n) : 0;
  }
};

// Decibels that add multiply amplitudes: 10^(-6.02/20) is 0.5, two of -3.01 give the same 0.5, and
// two of -6.02 give 0.25. Each row measures both groups before and after setting its parameters,
// with only one source audible at a time, so a level belongs to one group alone.
TEST_F(MixerTest, VolumeParametersAttenuateTheirGroupInDecibels) {
  struct Row {
    const char* what;
    std::vector<std::pair<const char*, float>> set;
    double music, sfx;  // amplitude ratio against the untouched mix
  } rows[] = {
      {"MusicVolume -80 silences music only", {{"MusicVolume", -80}}, 0, 1},
      {"below -80 is silence too", {{"MusicVolume", -120}}, 0, 1},
      {"-6.02 dB halves the amplitude", {{"MusicVolume", -6.02f}}, 0.5, 1},
      {"MUSVol and MusicVolume add", {{"MusicVolume", -3.01f}, {"MUSVol", -3.01f}}, 0.5, 1},
      {"SFXVolume leaves music alone", {{"SFXVolume", -6.02f}}, 1, 0.5},
      {"SFXVol adds to SFXVolume", {{"SFXVolume", -6.02f}, {"SFXVol", -6.02f}}, 1, 0.25},
      {"UIVolume touches neither", {{"UIVolume", -80}}, 1, 1},
  };
  auto music_group = Group("music"), sfx_group = Group("sfx");
  for (const Row& row : rows) {
    AudioSource* music = Play(Sine(440), music_group);
    double music_base = Rms(Listen(0.5));
    music->SetMute(true);
    AudioSource* sfx = Play(Sine(440), sfx_group);
    double sfx_base = Rms(Listen(0.5));
    for (auto [name, value] : row.set) ASSERT_TRUE(mixer().SetFloat(name, value)) << name;
    double sfx_now = Rms(Listen(0.5));
    sfx->SetMute(true);
    music->SetMute(false);
    double music_now = Rms(Listen(0.5));
    EXPECT_NEAR(music_now / music_base, row.music, 0.01) << row.what;
    EXPECT_NEAR(sfx_now / sfx_base, row.sfx, 0.01) << row.what;
    if (row.music == 0) {
      // The tolerance of 0.01 would also accept -80 dB taken as a plain gain of 0.0001, so silence
      // is checked exactly.
      EXPECT_EQ(music_now, 0.0) << row.what;
    }
    // Hands the values back to the snapshots, so the next row's base levels are measured on the
    // untouched mix.
    for (auto [name, value] : row.set) EXPECT_TRUE(mixer().ClearFloat(name));
    Destroy(&music->object());
    Destroy(&sfx->object());
    // Destroy takes effect at the end of a frame; this step completes it before the next row
    // listens.
    engine_.Step(0.05f);
  }
  EXPECT_FALSE(mixer().SetFloat("NoSuchParameter", 0));
  EXPECT_FALSE(mixer().GetFloat("NoSuchParameter"));
  EXPECT_FALSE(mixer().ClearFloat("NoSuchParameter"));
  EXPECT_EQ(mixer().GetFloat("LowpassFilterFrequency"), 22000.f);
}

// Level changes are in decibels: a ratio of 0.1 is -20, so the 5 kHz tone must lose at least nine
// tenths of its amplitude, while the 100 Hz tone may lose only about a tenth.
TEST_F(MixerTest, TheLowPassFiltersSfxAndIsBypassedExactlyWhenOpen) {
  auto sfx_group = Group("sfx"), music_group = Group("music");
  struct Row {
    const char* what;
    float hz;
    std::shared_ptr<AudioMixerGroup> group;
    double min_db, max_db;  // the change in level
  } rows[] = {
      {"a 5 kHz tone under a 500 Hz cut-off", 5000, sfx_group, -200, -20},
      {"a 100 Hz tone under a 500 Hz cut-off", 100, sfx_group, -1, 0.5},
      {"music is not filtered", 5000, music_group, -0.01, 0.01},
  };
  for (const Row& row : rows) {
    AudioSource* source = Play(Sine(row.hz), row.group);
    double open = Rms(Listen(0.5));
    mixer().SetFloat("LowpassFilterFrequency", 500);
    double closed = Rms(Listen(0.5));
    double db = 20 * std::log10(closed / open);
    EXPECT_GE(db, row.min_db) << row.what;
    EXPECT_LE(db, row.max_db) << row.what;
    mixer().ClearFloat("LowpassFilterFrequency");
    Destroy(&source->object());
    engine_.Step(0.05f);
  }

  // 22000 Hz and above: the same samples as a mix with no filter stage at all.
  auto plain = std::make_shared<AudioMixerGroup>(*sfx_group);
  // Only the copy loses its last stage; the assertion below checks on the original that the stage
  // dropped was the low-pass.
  plain->stages.pop_back();
  ASSERT_EQ(sfx_group->stages.back().kind, "lowpass");
  for (float hz : {22000.f, 30000.f}) {
    // The filter first runs at 500 Hz so that it holds state from earlier samples; opening it must
    // then leave no trace of that in the output.
    mixer().SetFloat("LowpassFilterFrequency", 500);
    AudioSource* filtered = Play(Sine(5000), sfx_group);
    Listen(0.1);
    mixer().SetFloat("LowpassFilterFrequency", hz);
    auto with_stage = Listen(0.3);
    Destroy(&filtered->object());
    engine_.Step(0.05f);
    AudioSource* unfiltered = Play(Sine(5000), plain);
    Listen(0.1);
    auto without = Listen(0.3);
    Destroy(&unfiltered->object());
    engine_.Step(0.05f);
    // Both started at the clip's start and ran 0.1 s before listening.
    EXPECT_EQ(with_stage, without) << hz;
  }
}

TEST_F(MixerTest, SnapshotsMoveValuesLinearlyInUnscaledTime) {
  const AudioMixerSnapshot* overlay = mixer().FindSnapshot("ServiceOverlay");
  const AudioMixerSnapshot* menu = mixer().FindSnapshot("Menu");
  ASSERT_TRUE(overlay && menu);
  const float from = *mixer().GetFloat("LowpassFilterFrequency"), to = overlay->values.at("LowpassFilterFrequency");
  // Scale 0 stops scaled time, so the second pass succeeds only if transitions run on unscaled
  // seconds.
  for (float scale : {1.f, 0.f}) {
    Time::SetTimeScale(scale);
    // Returns to the starting value, undoing the overlay left by the previous pass; with 0 s the
    // change lands at the Step that follows.
    menu->TransitionTo(0);
    engine_.Step(0.25f);
    ASSERT_EQ(*mixer().GetFloat("LowpassFilterFrequency"), from);
    overlay->TransitionTo(1);
    for (int quarter = 1; quarter <= 4; ++quarter) {
      engine_.Step(0.25f);
      EXPECT_NEAR(*mixer().GetFloat("LowpassFilterFrequency"), from + (to - from) * quarter / 4.f, 0.5f)
          << "scale " << scale << ", " << quarter * 25 << " %";
    }
    // A step past the end must not overshoot: the value rests exactly on the target, with no
    // tolerance.
    engine_.Step(0.25f);
    EXPECT_EQ(*mixer().GetFloat("LowpassFilterFrequency"), to);
  }
  Time::SetTimeScale(1);

  // A new transition starts where the values are; one of 0 s lands at the next mix.
  menu->TransitionTo(1);
  engine_.Step(0.5f);
  const float halfway = *mixer().GetFloat("SFXMix");
  EXPECT_NEAR(halfway, (overlay->values.at("SFXMix") + menu->values.at("SFXMix")) / 2, 0.01f);
  overlay->TransitionTo(0);
  EXPECT_EQ(*mixer().GetFloat("SFXMix"), halfway);
  engine_.Step(0.01f);
  EXPECT_EQ(*mixer().GetFloat("SFXMix"), overlay->values.at("SFXMix"));

  // A value set by code outlasts transitions until it is cleared.
  mixer().SetFloat("SFXMix", -1);
  menu->TransitionTo(0.5f);
  engine_.Step(0.25f);
  EXPECT_EQ(*mixer().GetFloat("SFXMix"), -1);
  // Brings the total to 0.75 s, past the end of the 0.5 s transition, so the value is checked both
  // during and after it.
  engine_.Step(0.5f);
  EXPECT_EQ(*mixer().GetFloat("SFXMix"), -1);
  mixer().ClearFloat("SFXMix");
  // The transition kept moving the snapshots' side underneath, so clearing shows Menu's value at
  // once, without a step.
  EXPECT_EQ(*mixer().GetFloat("SFXMix"), menu->values.at("SFXMix"));

  LogCapture log;
  EXPECT_EQ(mixer().FindSnapshot("NoSuchMix"), nullptr);
  EXPECT_TRUE(log.Contains("no snapshot \"NoSuchMix\""));
}

TEST_F(MixerTest, SnapshotsChangeWhatIsHeard) {
  AudioSource* sfx = Play(Sine(440), Group("sfx"));
  double before = Rms(Listen(0.5));
  mixer().FindSnapshot("Menu")->TransitionTo(0);
  double menu = Rms(Listen(0.5));
  EXPECT_NEAR(menu / before, std::pow(10.0, -6 / 20.0), 0.01);
  Destroy(&sfx->object());
}

TEST_F(MixerTest, BadGroupsAndSettingsFailToLoad) {
  testing::TempDir dir;
  // Creates the folders on the way; the temporary stream closes at the end of its statement, so
  // the text is written before anything loads it.
  auto write = [&](const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir / path).parent_path());
    std::ofstream(dir / path) << text;
  };
  write("g/a.json", R"({"name":"A","volume":1,"parent":"g/b"})");
  write("g/b.json", R"({"name":"B","volume":1,"parent":"g/a"})");
  write("g/kind.json", R"({"name":"K","volume":1,"stages":[{"kind":"reverb","parameter":"X"}]})");
  write("g/child.json", R"({"name":"C","volume":0.5,"parent":"g/root"})");
  write("g/root.json", R"({"name":"R","volume":0.5})");
  write("m/dup.json", R"({"parameters":{"X":0},"snapshots":[{"name":"S","values":{}},{"name":"S","values":{}}]})");
  write("m/unknown.json", R"({"parameters":{"X":0},"snapshots":[{"name":"S","values":{"Y":1}}]})");
  Resources::SetRoot(dir.path());
  struct Row {
    const char* path;
    const char* error;
  } groups[] = {{"g/a", "loops"}, {"g/kind", "reverb"}};
  for (const Row& row : groups) {
    auto loaded = Resources::Load<AudioMixerGroup>(row.path);
    ASSERT_FALSE(loaded.ok()) << row.path;
    EXPECT_NE(loaded.error().message.find(row.error), std::string::npos) << loaded.error().message;
  }
  Row settings[] = {{"m/dup", "appears twice"}, {"m/unknown", "\"Y\", which is not a parameter"}};
  for (const Row& row : settings) {
    auto loaded = mixer().LoadSettings(row.path);
    ASSERT_FALSE(loaded.ok()) << row.path;
    EXPECT_NE(loaded.error().message.find(row.error), std::string::npos) << loaded.error().message;
  }
  auto child = Resources::Load<AudioMixerGroup>("g/child");
  ASSERT_TRUE(child.ok()) << child.error().message;
  // Gains multiply up the parents: 0.5 for the child times 0.5 for its root gives 0.25.
  EXPECT_FLOAT_EQ(mixer().GroupGain(*child.value()), 0.25f);
  Resources::SetRoot("");
}

}  // namespace
}  // namespace engine
