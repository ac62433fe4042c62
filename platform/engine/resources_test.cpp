/*
 * Checks asset loading and logging against real files in temporary directories. The fixture points
 * Resources at its own directory; its tests write the files they need and load them by a path
 * without extension. Cue is a small asset type whose load counter and title check make caching and
 * failed loads visible. The log test needs no asset root, so it runs outside the fixture with a
 * data directory of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/audio_mixer_group.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

struct Cue {
  std::string title;
  float volume = 0;
  int loads = 0;  // run-time: counts OnLoaded calls

  // Names the members a file may set. loads is left out, so JSON cannot touch the counter.
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("title", self.title);
    v("volume", self.volume);
  }
  // The count goes up before the title check, so a rejected load is counted too; the returned
  // error makes Load fail.
  Result<void> OnLoaded() {
    ++loads;
    if (title.empty()) return Error{"a cue needs a title"};
    return {};
  }
};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { Resources::SetRoot(dir_.path()); }
  void TearDown() override { Resources::SetRoot(""); }
  // Parent folders are made first because opening a stream does not create them. The temporary
  // stream closes at the end of its statement, so the text is written out before a Load that
  // follows.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir_ / path).parent_path());
    std::ofstream(dir_ / path, std::ios::binary) << text;
  }
  testing::TempDir dir_;
};

TEST_F(ResourcesTest, AnAssetLoadsOnceAndIsShared) {
  Write("audio/cues/kick.json", R"({"title":"Kick","volume":0.5,"unknown":1})");
  auto first = Resources::Load<Cue>("audio/cues/kick");
  ASSERT_TRUE(first.ok()) << first.error().message;
  EXPECT_EQ(first.value()->title, "Kick");
  EXPECT_EQ(first.value()->loads, 1);
  first.value()->volume = 0.9f;  // an edit in memory
  Write("audio/cues/kick.json", R"({"title":"Changed on disk"})");
  auto second = Resources::Load<Cue>("audio/cues/kick");
  ASSERT_TRUE(second.ok());
  // The same object and the edited 0.9 show that the second Load did not read the file again: a
  // fresh read would give the new title and volume 0.
  EXPECT_EQ(second.value(), first.value());
  EXPECT_EQ(second.value()->volume, 0.9f);
  EXPECT_EQ(second.value()->loads, 1);

  Write("audio/mixer/Music.json", R"({"name":"Music","volume":0.8})");
  auto group = Resources::Load<AudioMixerGroup>("audio/mixer/Music");
  ASSERT_TRUE(group.ok());
  EXPECT_EQ(group.value()->name, "Music");
}

TEST_F(ResourcesTest, ErrorsNameTheFileAndTheMember) {
  Write("bad/type.json", R"({"title":"x","volume":"loud"})");
  Write("bad/untitled.json", R"({"volume":1})");
  Write("bad/broken.json", R"({"title":)");
  struct Row {
    const char* path;
    std::string expected;
  } rows[] = {
      {"bad/type", dir_ / "bad/type.json" + ": member \"volume\": expected a number, got a string"},
      {"bad/untitled", dir_ / "bad/untitled.json" + ": a cue needs a title"},
      {"bad/broken", dir_ / "bad/broken.json" + ": malformed JSON"},
      {"bad/missing", dir_ / "bad/missing.json" + ": cannot be read"},
  };
  for (const Row& row : rows) {
    auto r = Resources::Load<Cue>(row.path);
    ASSERT_FALSE(r.ok()) << row.path;
    // Only the start is compared, so a message may carry further detail after the expected text.
    EXPECT_EQ(r.error().message.substr(0, row.expected.size()), row.expected) << r.error().message;
  }
}

TEST_F(ResourcesTest, AudioClipsAreFoundByPathWithoutExtension) {
  Write("audio/clips/beep.wav", "not really audio");
  auto clip = Resources::Load<AudioClip>("audio/clips/beep");
  // Text in place of audio still loads here; the clip is found by its path and stays Unloaded.
  ASSERT_TRUE(clip.ok()) << clip.error().message;
  EXPECT_EQ(clip.value()->name(), "beep");
  EXPECT_EQ(clip.value()->path(), dir_ / "audio/clips/beep.wav");
  EXPECT_EQ(clip.value()->loadState(), AudioDataLoadState::Unloaded);
  EXPECT_EQ(Resources::Load<AudioClip>("audio/clips/beep").value(), clip.value());
  auto missing = Resources::Load<AudioClip>("audio/clips/none");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find(dir_ / "audio/clips/none"), std::string::npos);
}

TEST(LogTest, LinesGoVerbatimToTheCaptureAndTheLogFile) {
  testing::ScopedDataDir data;
  LogCapture capture;
  Log::Warning("[USERPROFILE] remoteRating is 0 not overwriting it with local one", "UserProfile");
  Log::Info("[STARTUP] STEP 3 Runtime initialized.");
  auto entries = capture.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].level, LogLevel::Warning);
  EXPECT_EQ(entries[0].context, "UserProfile");
  EXPECT_EQ(entries[1].text, "[STARTUP] STEP 3 Runtime initialized.");
  std::ifstream file(data.dir() / "turfstorm.log");
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The file holds the bare text; the level and the "UserProfile" context show up in the capture
  // but not here.
  EXPECT_EQ(all,
            "[USERPROFILE] remoteRating is 0 not overwriting it with local one\n"
            "[STARTUP] STEP 3 Runtime initialized.\n");
}

}  // namespace
}  // namespace engine
