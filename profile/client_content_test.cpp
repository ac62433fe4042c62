// Loads and checks every client asset of profiles and progression, and the
// short match's game mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/content/content_loader.h"
#include "platform/engine/json_record.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_support.h"
#include "profile/asset_containers.h"
#include "profile/main_menu_config.h"
#include "profile/match_presets.h"
#include "profile/match_timings.h"
#include "profile/profanity_data.h"
#include "profile/region_config.h"
#include "profile/remote_config_data.h"
#include "profile/username_generation_data.h"

namespace ts {
namespace {

// Points the process-wide resource root at content/client for the length of one test, so the paths
// given to Load are relative to that folder and carry no .json. The destructor resets the root, so
// a later test doesn't inherit it.
class ClientContentTest : public ::testing::Test {
 protected:
  ClientContentTest() { engine::Resources::SetRoot(std::string(TURFSTORM_SOURCE_DIR) + "/content/client"); }
  ~ClientContentTest() override { engine::Resources::SetRoot(""); }

  // Never returns null: a failed load is recorded as a test failure with its path and message, and
  // a default-made object is returned so the caller can go on dereferencing. After such a failure
  // the remaining checks look at the code defaults, so read the first failure first.
  template <class T>
  std::shared_ptr<T> Load(const char* path) {
    auto loaded = engine::Resources::Load<T>(path);
    EXPECT_TRUE(loaded.ok()) << path << ": " << (loaded.ok() ? "" : loaded.error().message);
    return loaded.ok() ? loaded.value() : std::make_shared<T>();
  }
};

// The part of "Systems/UserProfile" that names are made from.
struct UserProfileNames {
  UsernameGenerationData usernameGenerationData;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("usernameGenerationData", self.usernameGenerationData);
  }
};

// Every member of the authored file reaches its field, whatever its value
// (the file is read apart from the mapper), and the kick-off schedule it
// holds is one the schedule reader takes: seven days, each with a flag.
TEST_F(ClientContentTest, RemoteConfigDataReadsEveryAuthoredMember) {
  auto data = Load<RemoteConfigData>("Systems/RemoteConfigData");
  std::ifstream in(std::string(TURFSTORM_SOURCE_DIR) + "/content/client/Systems/RemoteConfigData.json");
  std::stringstream text;
  text << in.rdbuf();
  auto file = engine::ParseJson(text.str());
  ASSERT_TRUE(file.ok());
  // Writing the loaded object back to JSON gives the mapper's view, to be held against the plain
  // parse of the same file.
  const engine::Json loaded = engine::ToJsonValue(*data);
  // Equal sizes, together with the contains check for each authored key, make the two key sets
  // identical. A field added to RemoteConfigData but not to the file fails here, and so does the
  // reverse.
  EXPECT_EQ(file->size(), loaded.size()) << "every field is authored";
  for (auto it = file->begin(); it != file->end(); ++it) {
    SCOPED_TRACE(it.key());
    ASSERT_TRUE(loaded.contains(it.key()));
    // Numbers are compared as doubles, so that an authored whole number still matches a field
    // written back as floating point.
    if (it->is_number()) {
      EXPECT_EQ(loaded[it.key()].get<double>(), it->get<double>());
    } else {
      EXPECT_EQ(loaded[it.key()], it.value());
    }
  }
  // The schedule is JSON held as text inside a member, so it needs a parse of its own.
  auto schedule = engine::ParseJson(data->KICK_OFF_CONFIG);
  ASSERT_TRUE(schedule.ok());
  const engine::Json& days = schedule.value()["kick_off_schedule"];
  // Seven members plus the seven names looked up below leave no room for a misspelt day, which
  // KickOffSystem would otherwise apply to Tuesday.
  ASSERT_EQ(days.size(), 7u);
  for (const char* day : {"sun", "mon", "tue", "wed", "thu", "fri", "sat"}) {
    SCOPED_TRACE(day);
    ASSERT_TRUE(days.contains(day));
    EXPECT_TRUE(days[day]["enabled"].is_boolean());
  }
}

TEST_F(ClientContentTest, NamePartsAndTheTestWordList) {
  auto names = Load<UserProfileNames>("Systems/UserProfile");
  const UsernameGenerationData& parts = names->usernameGenerationData;
  EXPECT_TRUE(parts.OnLoaded().ok());
  for (const auto* list : {&parts.namePart1, &parts.namePart2}) {
    EXPECT_GE(list->size(), 25u);
    EXPECT_LE(list->size(), 35u);
    for (const std::string& part : *list) {
      EXPECT_GE(part.size(), 3u) << part;
      EXPECT_LE(part.size(), 6u) << part;
      // The cast matters: std::isalpha is undefined for a negative char, which a non-ASCII byte
      // can be.
      EXPECT_TRUE(std::all_of(part.begin(), part.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
          << part;
    }
  }
  std::string name = parts.GenerateUsername();
  EXPECT_FALSE(name.empty());
  // Two parts of 6 letters would come to 12, so the limit of 10 doesn't follow from the part
  // lengths checked above.
  EXPECT_LE(name.size(), 10u);

  auto profanity = Load<ProfanityData>("Systems/ProfanityData");
  // The authored pattern must equal the code default, so a change to one needs the same change to
  // the other.
  EXPECT_EQ(profanity->pattern, ProfanityData{}.pattern);
  EXPECT_FALSE(profanity->profanityArray.empty());
}

TEST_F(ClientContentTest, ContainersAndTheXpRoad) {
  auto emotes = Load<AssetContainerEmotes>("Containers/Emotes");
  auto characters = Load<AssetContainerCharacters>("Containers/Characters");
  auto trails = Load<AssetContainerTrails>("Containers/Trails");
  auto crowds = Load<AssetContainerCrowds>("Containers/Crowds");
  auto balls = Load<AssetContainerBalls>("Containers/Balls");
  // The counts are exact: adding or removing an item means changing the number here as well.
  EXPECT_EQ(emotes->items.size(), 48u);
  EXPECT_EQ(characters->items.size(), 6u);
  EXPECT_EQ(trails->items.size(), 4u);
  EXPECT_EQ(crowds->items.size(), 3u);
  EXPECT_EQ(balls->items.size(), 4u);

  // Holds plain pointers into the containers loaded above, which must stay alive and unchanged
  // while this is in use.
  std::vector<std::pair<EUnlockableCategory, std::vector<const Unlockable*>>> all;
  // Generic because each container has its own type; the items are seen from here on as
  // Unlockable, in container order, so a position in the list is the index the XP road refers to.
  auto add = [&all](EUnlockableCategory category, const auto& container) {
    std::vector<const Unlockable*> items;
    for (const auto& item : container->items) items.push_back(&item);
    all.emplace_back(category, items);
  };
  add(EUnlockableCategory::Emote, emotes);
  add(EUnlockableCategory::Character, characters);
  add(EUnlockableCategory::Trail, trails);
  add(EUnlockableCategory::Crowd, crowds);
  add(EUnlockableCategory::Ball, balls);

  std::set<EUnlockCondition> used;
  // The category and index of each item unlocked by level, gathered here to be compared with the
  // XP road at the end.
  std::set<std::pair<EUnlockableCategory, int>> level_items;
  for (const auto& [category, items] : all) {
    // A new profile equips the first of each, and emotes 0 to 5.
    EXPECT_EQ(items[0]->unlockCondition, EUnlockCondition::Always);
    for (size_t i = 0; i < items.size(); ++i) {
      const Unlockable& item = *items[i];
      EXPECT_FALSE(item.displayName.empty());
      used.insert(item.unlockCondition);
      // Each condition has its own range for the requirement: 2 to 30 for a level, 500 to 3000 for
      // a rank. A condition without a case here is a failure, so a new one has to be added on
      // purpose.
      switch (item.unlockCondition) {
        case EUnlockCondition::Level:
          EXPECT_GE(item.unlockRequirement, 2);
          EXPECT_LE(item.unlockRequirement, 30);
          level_items.insert({category, static_cast<int>(i)});
          break;
        case EUnlockCondition::Rank:
          EXPECT_GE(item.unlockRequirement, 500);
          EXPECT_LE(item.unlockRequirement, 3000);
          break;
        case EUnlockCondition::Always:
        case EUnlockCondition::QuillfernPlusRegistered: break;
        default: ADD_FAILURE() << item.displayName << " has condition " << static_cast<int>(item.unlockCondition);
      }
    }
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(emotes->items[static_cast<size_t>(i)].unlockCondition, EUnlockCondition::Always);
  // The switch accepts four conditions, so if it reported nothing, a count of four means that each
  // is used by at least one item.
  EXPECT_EQ(used.size(), 4u);

  auto road = Load<AssetContainerXpRoad>("Containers/XpRoad");
  std::set<std::pair<EUnlockableCategory, int>> on_road;
  int last_level = 0;
  for (const XpRoadEntry& entry : road->unlockables) {
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.first == entry.category; });
    ASSERT_NE(it, all.end());
    // Fatal, unlike most checks here, because the next line indexes with this value.
    ASSERT_TRUE(entry.index >= 0 && static_cast<size_t>(entry.index) < it->second.size());
    const Unlockable& item = *it->second[static_cast<size_t>(entry.index)];
    EXPECT_EQ(item.unlockCondition, EUnlockCondition::Level) << item.displayName;
    // The road must not go down in level, though equal neighbours are fine: 2, 2, 5 passes and 5,
    // 3 fails.
    EXPECT_GE(item.unlockRequirement, last_level);
    last_level = item.unlockRequirement;
    // The insert reports false for a pair already present, so an item listed twice on the road is
    // caught here.
    EXPECT_TRUE(on_road.insert({entry.category, entry.index}).second);
  }
  // Equality works both ways: no level item is left off the road, and nothing else is on it.
  EXPECT_EQ(on_road, level_items);
}

TEST_F(ClientContentTest, RegionsMenuAndPresets) {
  auto regions = Load<RegionConfig>("Systems/RegionConfig");
  std::set<std::string> codes;
  for (const auto& region : regions->regions) {
    EXPECT_FALSE(region.displayName.empty());
    codes.insert(region.code);
  }
  // These are the same codes as in KickOffSystem's offset table; a region missing there would get
  // an offset of 0.
  EXPECT_EQ(codes, (std::set<std::string>{"sa", "us", "eu", "usw", "za", "au", "hk"}));
  // The set above hides a repeated code, so the count of the list is checked too.
  EXPECT_EQ(regions->regions.size(), 7u);
  EXPECT_EQ(regions->GetRegionCode("Europe"), "eu");

  auto menu = Load<MainMenuConfig>("Systems/MainMenuConfig");
  EXPECT_EQ(menu->prototypeHighlightColor.a, 0.5f);

  auto presets = Load<MatchPresetsConfig>("Systems/MatchPresetsConfig");
  // Fatal, since both entries are taken by position: the public match first, the short one second.
  ASSERT_EQ(presets->presets.size(), 2u);
  const MatchPreset& public_match = presets->presets[0];
  const MatchPreset& short_match = presets->presets[1];
  EXPECT_EQ(public_match.config.gameMode, sim::AssetRefFromPath("modes/football"));
  EXPECT_FALSE(public_match.config.IsPrivateMatch);
  EXPECT_EQ(public_match.config.onFireScoreMultiplier.raw, 65536);
  EXPECT_EQ(short_match.config.gameMode, sim::AssetRefFromPath("modes/short"));
  for (const MatchPreset& preset : presets->presets) EXPECT_TRUE(RuntimeConfig::Copy(preset.config).ok());

  // Both game modes load through the content loader; the short one is shorter.
  auto football = ReadGameModeTimings(std::string(TURFSTORM_SOURCE_DIR) + "/content", "modes/football");
  // The game modes are read from the content folder itself, one level above the client root that
  // the fixture sets.
  auto shorter = ReadGameModeTimings(std::string(TURFSTORM_SOURCE_DIR) + "/content", "modes/short");
  ASSERT_TRUE(football.ok()) << football.error().message;
  ASSERT_TRUE(shorter.ok()) << shorter.error().message;
  EXPECT_LT(shorter->matchDuration.raw, football->matchDuration.raw);
  // A duration of 0 would pass the comparison above, so it is ruled out separately.
  EXPECT_GT(shorter->matchDuration.raw, 0);
}

// Parsing and checking are separate steps: the JSON below maps without error, and it is OnLoaded
// that refuses it. The message must point to the faulty entry by its index from 0, so the second
// emote is "item 1".
TEST(ClientAssets, AuthoringFaultsAreRefused) {
  auto emotes = engine::FromJson<AssetContainerEmotes>(R"({"emotes":[{"displayName":"Wave","category":0},)"
                                                       R"({"displayName":"Ball","category":4}]})");
  ASSERT_TRUE(emotes.ok());
  auto checked = emotes->OnLoaded();
  ASSERT_FALSE(checked.ok());
  EXPECT_NE(checked.error().message.find("item 1"), std::string::npos);

  ProfanityData bad_pattern;
  // The bracket is never closed, so this is not a valid regular expression.
  bad_pattern.pattern = "[a-z";
  EXPECT_FALSE(bad_pattern.OnLoaded().ok());

  UsernameGenerationData names;
  names.namePart1 = {"Ace"};
  EXPECT_FALSE(names.OnLoaded().ok());
  // A list whose only part is empty text is refused too.
  names.namePart2 = {""};
  EXPECT_FALSE(names.OnLoaded().ok());
}

// Goes through three failures in turn, in a temporary folder: no file at all, a file of another
// type, and the right type with text where the duration belongs.
TEST(GameModeTimings, AMissingOrForeignFileIsAnError) {
  engine::testing::TempDir dir;
  EXPECT_FALSE(ReadGameModeTimings(dir.path(), "modes/football").ok());
  std::filesystem::create_directories(dir / "modes");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(dir / "modes/football.json") << R"({"$type":"GameMode"})";
  auto foreign = ReadGameModeTimings(dir.path(), "modes/football");
  ASSERT_FALSE(foreign.ok());
  EXPECT_NE(foreign.error().message.find("FootballGameMode"), std::string::npos);
  // Opening the file again truncates it, so this replaces the earlier content.
  std::ofstream(dir / "modes/football.json") << R"({"$type":"FootballGameMode","matchDuration":"x"})";
  EXPECT_FALSE(ReadGameModeTimings(dir.path(), "modes/football").ok());
}

}  // namespace
}  // namespace ts
