/*
 * Checks asset loading from file to sound: the demo content loads and is audible, broken files
 * give errors that name the file and member, and a doubtful cue is warned about once. The first
 * test uses the content root it is given, while the others write small JSON files into a temporary
 * folder and point Resources at it. Error texts are matched by fragments, so wording may change as
 * long as the names stay in.
 */
#include "audio/sound_assets.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "audio/music_playlist.h"
#include "audio/sound_clip.h"
#include "audio/sound_cue.h"
#include "audio/test_support.h"
#include "platform/engine/log.h"

namespace audio {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Owns the temporary folder that Content creates; a test that never calls Content leaves the path
// empty, and nothing is deleted.
class AssetTest : public test::AudioTest {
 protected:
  // The base class is torn down first, and the files are removed after it.
  void TearDown() override {
    test::AudioTest::TearDown();
    if (!folder.empty()) fs::remove_all(folder);
  }

  // A content folder of its own, with the given JSON files (path without ".json").
  void Content(const std::map<std::string, std::string>& files) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder = fs::temp_directory_path() / ("turfstorm-audio-assets-" + std::to_string(getpid()));
    // Content may be called several times in one test, so files of the previous case must go
    // first; a leftover could satisfy a reference that is meant to be missing.
    fs::remove_all(folder);
    for (const auto& [path, text] : files) {
      const fs::path file = folder / (path + ".json");
      fs::create_directories(file.parent_path());
      std::ofstream(file) << text;
    }
    engine::Resources::SetRoot(folder.string());
  }

  fs::path folder;
};

// Ties the authored demo files to the loader: renaming an asset, reordering elements or changing a
// weight there means changing the numbers here.
TEST_F(AssetTest, TheDemoContentLoads) {
  engine::LogCapture log;
  auto blips = LoadSound("audio/cues/ui_blips");
  ASSERT_TRUE(blips.ok()) << blips.error().message;
  auto* cue = dynamic_cast<SoundCue*>(blips.value().get());
  ASSERT_NE(cue, nullptr);
  EXPECT_EQ(cue->name, "ui_blips");
  EXPECT_EQ(cue->m_playbackType, SoundCue::PlaybackType::Random);
  ASSERT_EQ(cue->m_elements.size(), 3u);
  EXPECT_EQ(cue->m_elements[2].m_weighting, 2);
  EXPECT_EQ(cue->m_elements[0].m_sound->name, "blip_low");
  ASSERT_NE(cue->m_soundProperties.m_audioMixerGroup, nullptr);
  EXPECT_EQ(cue->m_soundProperties.m_audioMixerGroup->name, "UI");
  // Assets are shared: the same path gives the same object, with its play state.
  EXPECT_EQ(LoadSound("audio/cues/ui_blips").value(), blips.value());

  for (const char* path : {"audio/cues/chimes", "audio/cues/wind_ambience"}) {
    auto sound = LoadSound(path);
    ASSERT_TRUE(sound.ok()) << sound.error().message;
  }
  EXPECT_TRUE(LoadSound("audio/cues/wind_ambience").value()->IsLoopOrContinuous());
  // Covers every load above, so a demo cue that triggers a set-up warning fails the test.
  EXPECT_TRUE(log.entries().empty());

  auto playlist = LoadNamed<MusicPlaylist>("audio/music/demo_playlist");
  ASSERT_TRUE(playlist.ok()) << playlist.error().message;
  ASSERT_EQ(playlist.value()->m_tracks.size(), 3u);
  EXPECT_EQ(playlist.value()->m_tracks[0]->name, "track_a");
  EXPECT_EQ(playlist.value()->m_tracks[0]->m_audioMixerGroup->name, "Music");
  EXPECT_EQ(playlist.value()->m_order, (std::vector<int>{0, 1, 2}));
  // No track has been chosen yet right after loading.
  EXPECT_EQ(playlist.value()->CurrentTrackIndex, -1);

  // The loaded sounds play.
  auto* manager = MakeManager();
  // Goes beyond parsing: the cue must pick an element whose clip has samples, and the output must
  // be loud enough in the first 0.15 of the 0.2 seconds stepped.
  blips.value()->Play(manager, {});
  StepSeconds(0.2);
  EXPECT_GT(Level(0.0, 0.15), 0.2f);
}

// Each case loads the path "a" and must fail with all of its expected fragments in one message.
// For a cycle through b, both a.json and b.json must appear, because the error of the inner cue is
// wrapped by the outer one.
TEST_F(AssetTest, BadFilesFailNamingTheFileAndTheMember) {
  // An empty clip path is valid and loads as a clip without audio, so this file cannot be the
  // cause of a failure.
  const std::string clip = R"({"kind": "SoundClip", "m_audioClip": "", "m_loop": false})";
  // Builds a cue with one element; the type goes in as a raw number, so a value outside the enum,
  // such as 7, can be written.
  auto cueOf = [](const std::string& elementPath, int type = 0) {
    return R"({"kind": "SoundCue", "m_playbackType": )" + std::to_string(type) +
           R"(, "m_elements": [{"m_sound": ")" + elementPath + R"(", "m_weighting": 1, "m_chanceToPlay": 1}]})";
  };
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a cue that contains itself", {{"a", cueOf("a")}}, {"a.json", "m_elements[0].m_sound", "contains itself"}},
      {"a cycle through another cue", {{"a", cueOf("b")}, {"b", cueOf("a")}}, {"a.json", "b.json", "contains itself"}},
      {"an unknown kind", {{"a", R"({"kind": "Jingle"})"}}, {"a.json", "kind", "Jingle"}},
      {"a missing element sound", {{"a", cueOf("nowhere")}}, {"a.json", "m_elements[0].m_sound", "nowhere.json"}},
      {"a member of the wrong type", {{"a", R"({"kind": "SoundCue", "m_playbackType": "Random"})"}}, {"a.json", "m_playbackType"}},
      {"a playback type out of range", {{"a", cueOf("c", 7)}, {"c", clip}}, {"a.json", "m_playbackType", "7"}},
      {"a missing audio file", {{"a", R"({"kind": "SoundClip", "m_audioClip": "samples/none"})"}}, {"a.json", "m_audioClip"}},
      {"a missing mixer group",
       {{"a", R"({"kind": "MusicCue", "m_audioMixerGroup": "mixer/none"})"}},
       {"a.json", "m_audioMixerGroup", "none.json"}},
      {"malformed text", {{"a", R"({"kind": "SoundCue", )"}}, {"a.json"}},
  };
  for (const auto& c : cases) {
    // Adds the case name to a failure, since the assertions are shared by the whole table.
    SCOPED_TRACE(c.name);
    Content(c.files);
    auto sound = LoadSound("a");
    ASSERT_FALSE(sound.ok());
    for (const auto& text : c.expected) EXPECT_THAT(sound.error().message, HasSubstr(text));
  }

  Content({{"list", R"({"m_tracks": ["none"], "m_loopType": 2})"}});
  auto playlist = LoadNamed<MusicPlaylist>("list");
  ASSERT_FALSE(playlist.ok());
  EXPECT_THAT(playlist.error().message, HasSubstr("m_tracks[0]"));
}

// Type 1 with mode 1 is a Sequential, Continuous cue: it loads successfully, yet only PlayAll cues
// are re-triggered.
TEST_F(AssetTest, AContinuousCueThatIsNotPlayAllIsWarnedAboutByName) {
  Content({{"clip", R"({"kind": "SoundClip", "m_audioClip": ""})"},
           {"gusts", R"({"kind": "SoundCue", "m_playbackType": 1, "m_playbackMode": 1,
                         "m_elements": [{"m_sound": "clip", "m_weighting": 1, "m_chanceToPlay": 1}]})"}});
  // Capturing has to begin before the first load, which is when the warning is written.
  engine::LogCapture log;
  auto cue = LoadSound("gusts");
  ASSERT_TRUE(cue.ok()) << cue.error().message;
  EXPECT_EQ(log.Count("\"gusts\" is Continuous but not PlayAll"), 1);
  LoadSound("gusts");  // loaded once: warned once
  EXPECT_EQ(log.Count("Continuous but not PlayAll"), 1);
}

}  // namespace
}  // namespace audio
