// Runs the built audio-demo and audio-synth programs and reads what they wrote.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/audio-demo/demo.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps test processes running at the same time out of each other's folders, and
// remove_all clears whatever an earlier process with the same id left behind.
fs::path FreshFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// std::system returns a wait status, not an exit code, so it has to be unpacked; a command that
// did not exit normally gives -1.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Wav {
  int rate = 0, channels = 0;
  std::vector<float> samples;

  // Peak-equivalent level (RMS x sqrt 2) of the left channel over [t0, t1) seconds.
  float Level(double t0, double t1) const {
    // Needs a non-zero channel count, which the test asserts before it measures anything.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    // Both ends are clamped to the recording, so a span beyond its end is empty and yields 0. At
    // 48000 Hz, 2.5 s becomes frame 120000.
    const size_t a = std::min(frames, static_cast<size_t>(t0 * rate));
    const size_t b = std::min(frames, static_cast<size_t>(t1 * rate));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double{samples[i * channels]} * samples[i * channels];
    // A full sine of amplitude 0.5 has an RMS of about 0.354, and the factor of 2 under the root
    // brings the result back to 0.5.
    return b > a ? static_cast<float>(std::sqrt(2 * sum / static_cast<double>(b - a))) : 0.0f;
  }
};

Wav Read(const fs::path& file) {
  Wav wav;
  SF_INFO info{};
  SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
  // A file that cannot be opened gives a rate of 0, which the caller's rate assertion catches.
  if (handle == nullptr) return wav;
  wav.rate = info.samplerate;
  wav.channels = info.channels;
  wav.samples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(handle, wav.samples.data(), info.frames);
  sf_close(handle);
  return wav;
}

TEST(AudioDemo, WritesAMixThatSoundsWhereTheScriptPlaysAndIsSilentInItsGaps) {
  const fs::path folder = FreshFolder("turfstorm-audio-demo");
  const fs::path out = folder / "demo.wav";
  const std::string command = std::string("TURFSTORM_DATA_DIR=") + folder.string() + " " + AUDIO_DEMO_BINARY +
                              " --out " + out.string() + " --seconds 5";
  ASSERT_EQ(Shell(command), 0);
  const Wav wav = Read(out);
  ASSERT_EQ(wav.rate, 48000);
  ASSERT_EQ(wav.channels, 2);
  EXPECT_NEAR(static_cast<double>(wav.samples.size()) / 2 / wav.rate, 5.0, 0.2);

  for (const auto& step : audio_demo::Script()) {
    // Script times ascend, so the first window past the end finishes the loop. In a 5 s run the
    // wind at 3.5 s is the last step measured.
    if (step.at + 0.35 > 5.0) break;
    SCOPED_TRACE(std::string(step.what) + " at " + std::to_string(step.at));
    EXPECT_GT(wav.Level(step.at + 0.02, step.at + 0.35), 0.05f);
  }
  for (const auto& [from, to] : audio_demo::QuietSpans()) {
    if (to > 5.0) break;
    SCOPED_TRACE("quiet from " + std::to_string(from));
    EXPECT_LT(wav.Level(from, to), 1e-4f);
  }
  EXPECT_GT(wav.Level(4.0, 5.0), 0.05f);  // the wind blows on to the end
  fs::remove_all(folder);
}

TEST(AudioDemo, TheCommittedSoundsAreWhatTheSynthesiserWrites) {
  const fs::path folder = FreshFolder("turfstorm-audio-synth");
  ASSERT_EQ(Shell(std::string(AUDIO_SYNTH_BINARY) + " " + folder.string() + " > /dev/null"), 0);
  const fs::path committed = fs::path(TURFSTORM_SOURCE_DIR) / "content/client/audio/samples";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream fresh(entry.path(), std::ios::binary), kept(committed / entry.path().filename(), std::ios::binary);
    ASSERT_TRUE(kept.good());
    const std::string a{std::istreambuf_iterator<char>(fresh), {}}, b{std::istreambuf_iterator<char>(kept), {}};
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files.
    EXPECT_TRUE(a == b);
    ++compared;
  }
  // The loop only visits freshly written files, so the count is what catches a committed sample
  // that the synthesiser does not write.
  EXPECT_EQ(compared, static_cast<int>(std::distance(fs::directory_iterator(committed), fs::directory_iterator())));
  fs::remove_all(folder);
}

}  // namespace
