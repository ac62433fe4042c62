/*
 * Loads game modes through the content loader and compares the resulting fields with what was
 * authored. The repository's own mode is checked against a second, independent reading of its
 * JSON, so its numbers can be retuned without touching the test. Two inline modes show that
 * omitted fields keep their code defaults, and a third that an out-of-range value is reported.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/content/content_loader.h"
#include "platform/sim/fp_decimal.h"
#include "simulation/match/game_mode.h"

namespace ts {
namespace {

// The path starts at the source directory fixed at build time, so the working directory does not
// matter. A file that cannot be opened gives an empty string, and the failure shows only where the
// text is parsed.
std::string ReadRepoFile(const std::string& path) {
  std::ifstream in(std::string(TURFSTORM_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fields compared with literals pin the numbers in the header, so changing such a default
// fails here as well. The others are compared with a fresh object and show only that loading left
// them alone.
void ExpectCodeDefaults(const FootballGameMode& m) {
  const FootballGameMode defaults;
  EXPECT_EQ(m.matchWarmupTime, sim::FP::FromInt(15));
  EXPECT_EQ(m.matchStartDelay, defaults.matchStartDelay);
  EXPECT_EQ(m.roundStartDelay, defaults.roundStartDelay);
  EXPECT_EQ(m.roundEndDelay, defaults.roundEndDelay);
  EXPECT_EQ(m.roundFinishedDelay, defaults.roundFinishedDelay);
  EXPECT_EQ(m.matchEndDelay, defaults.matchEndDelay);
  EXPECT_EQ(m.matchRestartDelay, sim::FP::FromInt(10));
  EXPECT_EQ(m.lateJoinDelay, sim::FP::FromInt(3));
  EXPECT_EQ(m.lastBallGameTime, sim::FP::FromInt(10));
  EXPECT_EQ(m.matchDuration, sim::FP::FromInt(300));
  EXPECT_EQ(m.winScore, 10);
  EXPECT_EQ(m.numberOfBots, 6);
  EXPECT_EQ(m.lastChanceWinControlTime, sim::FP::FromInt(3));
}

// Every member of an authored file reaches its field: the file's own
// numbers, read apart from the loader, whatever values it is given.
void ExpectTheFilesValues(const FootballGameMode& m, const std::string& text) {
  const nlohmann::json file = nlohmann::json::parse(text);
  const std::pair<const char*, sim::FP FootballGameMode::*> times[] = {
      {"matchWarmupTime", &FootballGameMode::matchWarmupTime},
      {"matchStartDelay", &FootballGameMode::matchStartDelay},
      {"roundStartDelay", &FootballGameMode::roundStartDelay},
      {"roundEndDelay", &FootballGameMode::roundEndDelay},
      {"roundFinishedDelay", &FootballGameMode::roundFinishedDelay},
      {"matchEndDelay", &FootballGameMode::matchEndDelay},
      {"matchRestartDelay", &FootballGameMode::matchRestartDelay},
      {"lateJoinDelay", &FootballGameMode::lateJoinDelay},
      {"lastBallGameTime", &FootballGameMode::lastBallGameTime},
      {"matchDuration", &FootballGameMode::matchDuration},
      {"lastChanceWinControlTime", &FootballGameMode::lastChanceWinControlTime}};
  // A failed ASSERT in this loop leaves only this helper, and the calling test goes on. The
  // presence check comes before the lookup because indexing a const JSON object with a missing key
  // is undefined.
  for (const auto& [name, field] : times) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(file.contains(name));
    // The number is turned back into decimal text so that ParseDecimal does the conversion to
    // fixed point.
    const sim::DecimalResult authored = sim::ParseDecimal(file[name].dump());
    ASSERT_TRUE(authored.ok());
    EXPECT_EQ(m.*field, authored.value);
  }
  EXPECT_EQ(m.winScore, file["winScore"].get<int32_t>());
  EXPECT_EQ(m.numberOfBots, file["numberOfBots"].get<int32_t>());
}

TEST(GameModeAsset, AuthoredFileAndMissingFields) {
  sim::AssetRegistry types;
  RegisterGameModeAssets(types);
  sim::AssetDB db;
  const auto errors = content::LoadContentFiles(
      {{"modes/football.json", ReadRepoFile("content/modes/football.json")},
       {"modes/short.json", R"({ "$type": "FootballGameMode", "matchDuration": 90.5, "winScore": 0 })"},
       {"modes/empty.json", R"({ "$type": "FootballGameMode" })"}},
      types, db);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  ASSERT_TRUE(errors.empty()) << errors.front().Text();

  const auto* football = db.FindAsset<FootballGameMode>(sim::AssetRefFromPath("modes/football"));
  ASSERT_NE(football, nullptr);
  ExpectTheFilesValues(*football, ReadRepoFile("content/modes/football.json"));
  EXPECT_EQ(football->GetTeamCount(), 2);

  ExpectCodeDefaults(*db.FindAsset<FootballGameMode>(sim::AssetRefFromPath("modes/empty")));
  const auto* partial = db.FindAsset<FootballGameMode>(sim::AssetRefFromPath("modes/short"));
  ASSERT_NE(partial, nullptr);
  // Fixed point here has 16 fraction bits: 90.5 is 90 * 65536 + 32768 = 5931008 raw.
  EXPECT_EQ(partial->matchDuration.raw, 90 * 65536 + 32768);
  EXPECT_EQ(partial->winScore, 0);
  EXPECT_EQ(partial->matchWarmupTime, sim::FP::FromInt(15));
  EXPECT_EQ(partial->numberOfBots, 6);
}

TEST(GameModeAsset, MoreBotsThanSeatsIsAContentError) {
  sim::AssetRegistry types;
  RegisterGameModeAssets(types);
  sim::AssetDB db;
  const auto errors = content::LoadContentFiles(
      {{"modes/crowded.json", R"({ "$type": "FootballGameMode", "numberOfBots": 7 })"}}, types, db);
  // Seven is one above the limit of six, and it must give exactly one error, naming the field.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Text().find("numberOfBots"), std::string::npos) << errors[0].Text();
}

}  // namespace
}  // namespace ts
