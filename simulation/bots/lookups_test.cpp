/*
 * Checks AIRankConfig in two ways: the index arithmetic of GetRating and GetBotRating on configs
 * built in code, and the check on ratings when a config loads from JSON. The loader refuses an
 * empty list, while a config built in code can still hold one and must then give 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content_loader.h"
#include "simulation/bots/ai_rank_config.h"
#include "simulation/bots/asset_types.h"

namespace ts {
namespace {

// (BotNames.GetName has its table beside BotNames.)
TEST(BotLookups, RatingsByIndex) {
  AIRankConfig empty;
  AIRankConfig ranks;
  ranks.ratings = {1000, 1200, 1400};
  struct RatingCase {
    const AIRankConfig& config;
    int64_t index;
    int32_t expected;
  };
  // Indices wrap with a remainder that is never negative: of three ratings, 4 picks entry 1 and -4
  // picks entry 2. 2^40 leaves remainder 1, hence 1200; cut to 32 bits it would be 0 and give
  // 1000.
  const RatingCase ratings[] = {
      {ranks, 4, 1200}, {ranks, 0, 1000},  {ranks, -1, 1400}, {ranks, -4, 1400},
      {empty, 0, 0},    {empty, -7, 0},    {ranks, int64_t{1} << 40, 1200},
  };
  for (const RatingCase& c : ratings) EXPECT_EQ(c.config.GetRating(c.index), c.expected) << c.index;

  // Seed + NameIndex is summed in 64 bits: 4294967294 is entry 2, where a
  // 32-bit sum would have wrapped to -2, entry 1.
  EXPECT_EQ(ranks.GetBotRating(2147483647, 2147483647), 1400);
  EXPECT_EQ(ranks.GetBotRating(5, 2), 1200);
}

TEST(BotLookups, AuthoredRatingsMustNotBeEmpty) {
  sim::AssetRegistry types;
  bot_nodes::RegisterAssetTypes(types);
  struct Case {
    std::string json;
    std::string error;  // empty: loads
  };
  const Case cases[] = {
      {R"({"$type": "AIRankConfig", "ratings": [1000, 1500]})", ""},
      {R"({"$type": "AIRankConfig", "ratings": []})", "bots/ranks.json: ratings: has 0 elements"},
      {R"({"$type": "AIRankConfig"})", "bots/ranks.json: ratings: has 0 elements"},
  };
  for (const Case& c : cases) {
    // A new database for each case, as they all load the same path.
    sim::AssetDB db;
    std::string text;
    for (const sim::AssetError& e : content::LoadContentFiles({{"bots/ranks.json", c.json}}, types, db))
      text += e.Text() + "\n";
    if (c.error.empty()) {
      EXPECT_EQ(text, "") << c.json;
      // Index 3 wraps to entry 1 of the two.
      EXPECT_EQ(db.FindAsset<AIRankConfig>(sim::AssetRefFromPath("bots/ranks"))->GetRating(3), 1500);
    } else {
      EXPECT_NE(text.find(c.error), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace ts
