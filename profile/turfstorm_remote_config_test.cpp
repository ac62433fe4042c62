/*
 * Tests the tuning store from its defaults through fetches to the timings written into a match's
 * assets. The fixture puts a local services facade, a local hosted configuration and the store
 * into one engine. A test sets hosted->values and calls Fetch, which makes the store refill, then
 * checks typed reads, log lines or asset contents. The last two tests stand outside the fixture:
 * one needs an engine without the facade, the other only checks number conversion.
 */
#include "profile/turfstorm_remote_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/content/content_loader.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "services/core/local_hosted_remote_config.h"
#include "services/core/local_quillfern_plus_system.h"

namespace ts {
namespace {

// Must list the same keys in the same order as kKeys in turfstorm_remote_config.cpp; a key added
// there has to be added here too.
const std::vector<std::string> kDictionaryOrder = {
    "remote_config_version", "kick_off_period",     "kick_off_duration",     "kick_off_config",
    "xp_to_level_up",        "xp_base_increment",   "xp_modifier_increment", "xp_modifier_kick_off",
    "xp_modifier_match_duration", "xp_modifier_party", "xp_modifier_on_fire", "xp_cap_level",
    "xp_cap_amount",         "points_to_rank_up",   "rating_base",           "score_modifier_on_fire",
    "contribution_weight",   "goal_weight",         "team_result_weight",    "min_time_in_match",
    "max_time_in_match",     "max_goal_difference", "match_duration",        "round_end_delay",
    "round_finished_delay",  "match_warmup_time"};

// Binary mode keeps the bytes the same on every platform. A file that can't be opened gives an
// empty text, not an error.
std::string RepoFile(const std::string& path) {
  std::ifstream in(std::string(TURFSTORM_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The match's asset store as the device builds it before a match.
sim::AssetDB LoadModes() {
  sim::AssetRegistry registry;
  // The types must be registered before loading, as the loader gets them through this registry.
  RegisterGameModeAssets(registry);
  sim::AssetDB db;
  // The second mode is there to show that applying timings leaves other game modes alone.
  auto errors = content::LoadContentFiles({{"modes/football.json", RepoFile("content/modes/football.json")},
                                           {"modes/short.json", RepoFile("content/modes/short.json")}},
                                          registry, db);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().Text());
  return db;
}

// The path must name a loaded FootballGameMode; the result is dereferenced without a check.
const FootballGameMode& Mode(const sim::AssetDB& db, const char* path) {
  return *db.FindAsset<FootballGameMode>(sim::AssetRefFromPath(path));
}

class RemoteConfigTest : public engine::testing::EngineTest {
 protected:
  // Without this step the store wouldn't have subscribed to the fetch event yet, and a Fetch in a
  // test would refill nothing.
  void SetUp() override { engine_.Step(1.0f / 60); }  // the store's first frame

  // Members are created in this order, all before SetUp, so the facade exists by the time the
  // store looks for it in Start.
  LocalQuillfernPlusSystem* facade = engine::Object::Create("Services")->AddComponent<LocalQuillfernPlusSystem>();
  LocalHostedRemoteConfig* hosted = engine::Object::Create("Hosted")->AddComponent<LocalHostedRemoteConfig>();
  TurfstormRemoteConfig* store = engine::Object::Create("Tuning")->AddComponent<TurfstormRemoteConfig>();
};

TEST_F(RemoteConfigTest, DefaultsThenAFetch) {
  int32_t duration = 0;
  ASSERT_TRUE(store->TryGetRemoteVariable("kick_off_duration", duration));
  EXPECT_EQ(duration, 4);
  float seconds = -1;
  EXPECT_FALSE(store->TryGetRemoteVariable("match_duration", seconds));  // fixed point before a fetch
  // The failed read replaced the -1 with 0.
  EXPECT_EQ(seconds, 0);
  std::string version = "x";
  ASSERT_TRUE(store->TryGetRemoteVariable("remote_config_version", version));
  EXPECT_EQ(version, "");
  // This failed read also resets duration to 0, so the 4 expected after the fetch can't be left
  // over from the first read.
  EXPECT_FALSE(store->TryGetRemoteVariable("kick_off_config", duration));  // text read as an integer

  hosted->values = {{"rating_base", "300"}, {"kick_off_period", ""}, {"remote_config_version", "12"}};
  hosted->Fetch();

  ASSERT_TRUE(store->TryGetRemoteVariable("kick_off_duration", duration));
  EXPECT_EQ(duration, 4);
  const auto& stored = std::find_if(store->remoteVariables.begin(), store->remoteVariables.end(),
                                    [](const auto& e) { return e.first == "kick_off_duration"; })->second;
  // The key isn't hosted and its value is still 4, but the refill has changed its type from int32
  // to int64.
  EXPECT_TRUE(std::holds_alternative<int64_t>(stored));
  ASSERT_TRUE(store->TryGetRemoteVariable("match_duration", seconds));
  // Readable now, because the refill stored the game mode's own 300 s as a double.
  EXPECT_EQ(seconds, 300.0f);
  int32_t rating_base = 0;
  ASSERT_TRUE(store->TryGetRemoteVariable("rating_base", rating_base));
  EXPECT_EQ(rating_base, 300);
  // The refill also wrote the value into the loaded asset.
  EXPECT_EQ(store->remoteConfigData->RATING_BASE, 300);
  std::string period;
  ASSERT_TRUE(store->TryGetRemoteVariable("kick_off_period", period));
  EXPECT_EQ(period, "2025-02-10T10:45:50Z");  // an empty hosted text counts as absent

  // A key that left the hosted configuration takes its authored default again.
  hosted->values.erase("rating_base");
  hosted->Fetch();
  ASSERT_TRUE(store->TryGetRemoteVariable("rating_base", rating_base));
  // 250 and not 300: the default comes from the copy made before the first write-back.
  EXPECT_EQ(rating_base, 250);
  EXPECT_EQ(store->remoteConfigData->RATING_BASE, 250);
}

TEST_F(RemoteConfigTest, EachRefillLogsEveryKeyInDictionaryOrderAndRaisesOneChange) {
  int changes = 0;
  store->onRemoteVariablesChanged.Add([&] { ++changes; });
  // Captures from here on, so the list below holds the lines of a single refill.
  engine::LogCapture log;
  hosted->values = {{"goal_weight", "2.5"}, {"match_duration", "120"}};
  hosted->Fetch();
  EXPECT_EQ(changes, 1);

  std::vector<std::string> keys;
  for (const engine::LogEntry& e : log.entries()) {
    const std::string prefix = "[RemoteConfig] Key: ";
    // Keeps the value lines only. A range warning starts with the same prefix but has no ", Value:
    // ".
    if (e.text.rfind(prefix, 0) != 0 || e.text.find(", Value: ") == std::string::npos) continue;
    keys.push_back(e.text.substr(prefix.size(), e.text.find(", Value: ") - prefix.size()));
  }
  EXPECT_EQ(keys, kDictionaryOrder);
  EXPECT_TRUE(log.Contains("[RemoteConfig] Remote config ready, Fetching info..."));
  EXPECT_TRUE(log.Contains("[RemoteConfig] Key: goal_weight, Value: 2.5"));
  EXPECT_TRUE(log.Contains("[RemoteConfig] Key: match_duration, Value: 120"));
  EXPECT_TRUE(log.Contains("[RemoteConfig] Key: kick_off_duration, Value: 4"));
  // The same values again: a change is raised per refill, not per difference.
  hosted->Fetch();
  EXPECT_EQ(changes, 2);
}

TEST_F(RemoteConfigTest, HostedValuesOutsideTheirRangeTakeTheDefaultWithAWarning) {
  struct Case {
    const char* key;
    const char* hosted;
    const char* logged;  // the value after the refill
    bool warned;
  };
  // The values sit on or just beyond the bounds: 29.5 is under 30, 1800 is the top of the range
  // itself, 31 is one over 30. "4.5" fails because the key is an integer, and 99999999999 fits an
  // int64 but not the range.
  const Case cases[] = {
      {"match_duration", "100000", "300", true},
      {"match_duration", "0", "0", false},  // no clock
      {"match_duration", "-5", "-5", false},
      {"match_duration", "29.5", "300", true},
      {"match_duration", "1800", "1800", false},
      {"match_duration", "ten", "300", true},
      {"round_end_delay", "31", "5", true},
      {"match_warmup_time", "120", "120", false},
      {"kick_off_duration", "49", "4", true},
      {"kick_off_duration", "4.5", "4", true},
      {"points_to_rank_up", "0", "500", true},
      {"rating_base", "10001", "250", true},
      {"max_goal_difference", "100", "100", false},
      {"xp_modifier_party", "10.5", "1", true},
      {"contribution_weight", "-0.1", "1", true},
      {"score_modifier_on_fire", "2", "2", false},
      {"xp_cap_amount", "99999999999", "7000", true},
  };
  for (const Case& c : cases) {
    // Replaces the whole set, so the previous case's key is back on its default and can't add a
    // warning.
    hosted->values = {{c.key, c.hosted}};
    engine::LogCapture log;
    hosted->Fetch();
    EXPECT_TRUE(log.Contains(std::string("[RemoteConfig] Key: ") + c.key + ", Value: " + c.logged))
        << c.key << " " << c.hosted;
    bool warned = false;
    // Looks for the key in warnings only, since every key also appears in an info line.
    for (const engine::LogEntry& e : log.entries())
      warned |= e.level == engine::LogLevel::Warning && e.text.find(c.key) != std::string::npos;
    EXPECT_EQ(warned, c.warned) << c.key << " " << c.hosted;
  }

  // 200 is within the key's own range of 0 to 3600, so it's the check of the pair that refuses it,
  // and both keys go back.
  hosted->values = {{"min_time_in_match", "200"}};  // above the default maximum of 180
  engine::LogCapture log;
  hosted->Fetch();
  EXPECT_TRUE(log.Contains("[RemoteConfig] Key: min_time_in_match, Value: 15"));
  EXPECT_TRUE(log.Contains("[RemoteConfig] Key: max_time_in_match, Value: 180"));
  EXPECT_TRUE(log.Contains("above max_time_in_match"));
  // The same minimum passes once the maximum is above it.
  hosted->values = {{"min_time_in_match", "200"}, {"max_time_in_match", "300"}};
  hosted->Fetch();
  int32_t min_time = 0;
  ASSERT_TRUE(store->TryGetRemoteVariable("min_time_in_match", min_time));
  EXPECT_EQ(min_time, 200);
  EXPECT_EQ(store->remoteConfigData->MAX_TIME_IN_MATCH, 300);
}

TEST_F(RemoteConfigTest, ApplyMatchTimingsWritesOnlyTheTunedGameMode) {
  sim::AssetDB db = LoadModes();
  // Taken before anything is applied, to compare with at the end.
  const MatchTimings short_before = TimingsOf(Mode(db, "modes/short"));
  hosted->values = {{"match_duration", "120"}, {"round_end_delay", "2.5"}, {"remote_config_version", "7"}};
  hosted->Fetch();
  // The refill stored the timings; no asset changed.
  EXPECT_EQ(Mode(db, "modes/football").matchDuration.raw, 300 * 65536);

  auto applied = store->ApplyMatchTimings(db);
  ASSERT_TRUE(applied.ok()) << applied.error().message;
  EXPECT_EQ(applied->remoteConfigVersion, "7");
  // Raw values count 1/65536 of a second: 120 x 65536 = 7864320, and 2.5 x 65536 = 163840.
  EXPECT_EQ(applied->timings.matchDuration.raw, 7864320);
  EXPECT_EQ(applied->timings.roundEndDelay.raw, 163840);
  EXPECT_EQ(applied->timings.roundFinishedDelay.raw, 5 * 65536);  // the game mode's own value
  EXPECT_EQ(TimingsOf(Mode(db, "modes/football")), applied->timings);
  EXPECT_EQ(TimingsOf(Mode(db, "modes/short")), short_before);

  // A refill during the match ("in a room") leaves the match's timings alone.
  hosted->values = {{"match_duration", "600"}};
  hosted->Fetch();
  EXPECT_EQ(Mode(db, "modes/football").matchDuration.raw, 7864320);
  // Freezing has to report no errors; after it the same call that worked above must fail.
  ASSERT_TRUE(db.Freeze().empty());
  EXPECT_FALSE(store->ApplyMatchTimings(db).ok());
  // The digest, taken at the freeze, covers the applied timings.
  sim::AssetDB authored = LoadModes();
  ASSERT_TRUE(authored.Freeze().empty());
  // Both stores were loaded from the same files, so the applied timings are what sets the digests
  // apart.
  EXPECT_NE(db.Digest(), authored.Digest());

  // A new match's store takes the 600 s that the refill left waiting.
  sim::AssetDB next = LoadModes();
  auto reapplied = store->ApplyMatchTimings(next);
  ASSERT_TRUE(reapplied.ok());
  EXPECT_EQ(Mode(next, "modes/football").matchDuration.raw, 600 * 65536);
  EXPECT_EQ(reapplied->remoteConfigVersion, "");

  // Not frozen, but without the game mode, which is the other way for applying to fail.
  sim::AssetDB empty;
  EXPECT_FALSE(store->ApplyMatchTimings(empty).ok());
}

TEST_F(RemoteConfigTest, TypedReadQuirks) {
  // Added straight to the public list, since every hosted integer is held within a range far too
  // small to show the cut to 32 bits.
  store->remoteVariables.emplace_back("wide", int64_t{(int64_t{1} << 32) + 5});
  store->remoteVariables.emplace_back("negative_wide", int64_t{-1});
  store->remoteVariables.emplace_back("precise", 0.1);
  int32_t i = 0;
  ASSERT_TRUE(store->TryGetRemoteVariable("wide", i));
  EXPECT_EQ(i, 5);
  ASSERT_TRUE(store->TryGetRemoteVariable("negative_wide", i));
  EXPECT_EQ(i, -1);
  float f = 0;
  ASSERT_TRUE(store->TryGetRemoteVariable("precise", f));
  // The double 0.1 is narrowed to the nearest float, so it equals 0.1f exactly.
  EXPECT_EQ(f, 0.1f);
  // A double isn't rounded to an integer; the read fails.
  EXPECT_FALSE(store->TryGetRemoteVariable("precise", i));
  EXPECT_FALSE(store->TryGetRemoteVariable("absent", f));
  EXPECT_FALSE(store->TryGetRemoteVariable("match_warmup_time", f));
  EXPECT_FALSE(store->TryGetRemoteVariable("match_warmup_time", i));
}

TEST_F(RemoteConfigTest, HostedReadsGoPastTheDictionary) {
  // None of these keys is in kKeys, so the store would never hold them.
  hosted->values = {{"encoded_profanity", "[]"}, {"count", "12"}, {"bad", "x"}, {"ratio", "0.25"}};
  EXPECT_EQ(TurfstormRemoteConfig::TryGetRemoteConfigString("encoded_profanity", "d"), "[]");
  EXPECT_EQ(TurfstormRemoteConfig::TryGetRemoteConfigString("absent", "d"), "d");
  EXPECT_EQ(TurfstormRemoteConfig::TryGetRemoteConfigLong("count", 3), 12);
  EXPECT_EQ(TurfstormRemoteConfig::TryGetRemoteConfigDouble("ratio", 3), 0.25);
  engine::LogCapture log;
  // "x" is there but is no number, so the default comes back along with a warning that names the
  // key.
  EXPECT_EQ(TurfstormRemoteConfig::TryGetRemoteConfigLong("bad", 3), 3);
  EXPECT_TRUE(log.Contains("\"bad\""));
}

// Not built on the fixture, because that always creates a facade. Without one the store never
// subscribes, so the fetch below leaves rating_base at 250 although 300 is hosted.
TEST(RemoteConfigWithoutFacade, KeepsItsDefaults) {
  engine::testing::ScopedDataDir data;
  engine::Engine engine{engine::EngineOptions{engine::AudioOutput::Capture}};
  auto* hosted = engine::Object::Create("Hosted")->AddComponent<LocalHostedRemoteConfig>();
  auto* store = engine::Object::Create("Tuning")->AddComponent<TurfstormRemoteConfig>();
  engine.Step(1.0f / 60);
  hosted->values = {{"rating_base", "300"}};
  hosted->Fetch();
  int32_t rating_base = 0;
  ASSERT_TRUE(store->TryGetRemoteVariable("rating_base", rating_base));
  EXPECT_EQ(rating_base, 250);
  engine::Resources::UnloadAll();
}

TEST(SecondsToFP, ThroughAFloatThenTruncated) {
  struct Case {
    double seconds;
    int64_t raw;
  };
  // 0.1 x 65536 = 6553.6 is cut to 6553, and 1e-7 becomes 0. 16777217 is 2^24 + 1, which a float
  // can't hold, so it turns into 16777216 first. Values far beyond the range end at the limits of
  // int64 instead of wrapping.
  const Case cases[] = {
      {120, 7864320},      {0.1, 6553},   {0.3, 19660},   {2.5, 163840},   {-0.5, -32768},
      {1e-7, 0},           {1800, 117964800}, {16777217, int64_t{16777216} * 65536},
      {-1e300, std::numeric_limits<int64_t>::min()}, {1e300, std::numeric_limits<int64_t>::max()},
  };
  std::string printed;
  for (const Case& c : cases) {
    const int64_t raw = SecondsToFP(c.seconds).raw;
    EXPECT_EQ(raw, c.raw) << c.seconds;
    printed += std::to_string(raw) + " ";
  }
  // The same line in every build configuration.
  std::printf("raws: %s\n", printed.c_str());
}

}  // namespace
}  // namespace ts
