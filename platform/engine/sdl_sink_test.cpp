/*
 * Plays a generated clip through the real SDL sink and compares the file written by the disk
 * driver with the mixer's own capture. The environment variables must be set before the engine
 * opens the device, and the engine lives in an inner scope so that the file is complete before it
 * is read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/mixer.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

// Sets environment variables for the life of the object.
class ScopedEnv {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    // The old value is copied because a later setenv may invalidate the pointer from getenv. The
    // name is kept as a bare pointer, so it must outlive this object, as a string literal does.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // Undone in reverse so that a variable set twice gets its first value back: with "a" replaced
    // by "b" and then "c", this writes "b" and then "a".
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first, it->second->c_str(), 1);
      } else {
        unsetenv(it->first);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

std::vector<float> NonSilent(const std::vector<float>& samples) {
  std::vector<float> out;
  for (float s : samples)
    if (s != 0.f) out.push_back(s);
  return out;
}

// SDL's disk driver writes what the device plays to a file, in real time,
// with silence wherever the queue ran dry. The sounding samples must be the
// mixer's, all of them, in order.
TEST(SdlSinkTest, TheDeviceGetsTheMixedSamplesInOrder) {
  testing::ScopedDataDir data;
  testing::TempDir dir;
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", dir / "device.raw");
  env.Set("SDL_DISKAUDIODELAY", "5");
  std::vector<float> recorded;
  {
    Engine engine(EngineOptions{AudioOutput::Sdl, /*record_audio=*/true});
    auto* sdl = dynamic_cast<SdlSink*>(&engine.audio().sink());
    if (!sdl) GTEST_SKIP() << "SDL audio could not start with the disk driver";

    std::vector<float> tone(2 * 4800);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.25f + 0.5f * float(i % 97) / 97;  // never 0
    auto* source = Object::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Create("ramp", tone, 2, AudioMixer::kSampleRate));
    source->Play();
    // Both waiting loops share this one deadline, so a stalled device cannot hang the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source->isPlaying() && std::chrono::steady_clock::now() < deadline) {
      engine.Step(1 / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    while (sdl->QueuedFrames() > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(source->isPlaying()) << "the clip did not finish in time";
    // Taken while the engine still exists, since the capture is reached through it.
    recorded = engine.audio().capture()->samples();
  }  // closes the device, which closes its file

  std::ifstream in(dir / "device.raw", std::ios::binary);
  ASSERT_TRUE(in) << "SDL wrote no file";
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The division drops an incomplete float at the end of the file.
  std::vector<float> played(bytes.size() / sizeof(float));
  std::memcpy(played.data(), bytes.data(), played.size() * sizeof(float));

  auto mixed = NonSilent(recorded);
  // The clip has 9600 samples, none of them 0, so this demands nearly all of it and keeps two
  // empty lists from passing as equal.
  ASSERT_GT(mixed.size(), 9000u);
  EXPECT_EQ(NonSilent(played), mixed);
}

}  // namespace
}  // namespace engine
