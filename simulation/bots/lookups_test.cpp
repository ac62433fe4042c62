#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content_loader.h"
#include "simulation/bot_names.h"
#include "simulation/bots/ai_rank_config.h"
#include "simulation/bots/asset_types.h"

namespace ts {
namespace {

TEST(BotLookups, NamesAndRatingsByIndex) {
  BotNames none;
  BotNames one;
  one.Names = {"Mika"};
  BotNames three;
  three.Names = {"A", "B", "C"};
  struct NameCase {
    const BotNames& names;
    int32_t index;
    std::string expected;
  };
  const NameCase names[] = {
      {three, -1, "Bot"}, {three, 3, "Bot"}, {none, 0, "Bot"}, {one, 0, "Mika"}, {three, 2, "C"},
  };
  for (const NameCase& c : names) EXPECT_EQ(c.names.GetName(c.index), c.expected) << c.index;

  AIRankConfig empty;
  AIRankConfig ranks;
  ranks.ratings = {1000, 1200, 1400};
  struct RatingCase {
    const AIRankConfig& config;
    int64_t index;
    int32_t expected;
  };
  const RatingCase ratings[] = {
      {ranks, 4, 1200}, {ranks, 0, 1000},  {ranks, -1, 1400}, {ranks, -4, 1400},
      {empty, 0, 0},    {empty, -7, 0},    {ranks, int64_t{1} << 40, static_cast<int32_t>(1000 + 200 * ((int64_t{1} << 40) % 3))},
  };
  for (const RatingCase& c : ratings) EXPECT_EQ(c.config.GetRating(c.index), c.expected) << c.index;

  // Seed + NameIndex is summed in 64 bits: the largest seed and index do not wrap.
  EXPECT_EQ(ranks.GetBotRating(2147483647, 2147483647), ranks.GetRating(int64_t{4294967294}));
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
    sim::AssetDB db;
    std::string text;
    for (const sim::AssetError& e : content::LoadContentFiles({{"bots/ranks.json", c.json}}, types, db))
      text += e.Text() + "\n";
    if (c.error.empty()) {
      EXPECT_EQ(text, "") << c.json;
      EXPECT_EQ(db.FindAsset<AIRankConfig>(sim::AssetRefFromPath("bots/ranks"))->GetRating(3), 1500);
    } else {
      EXPECT_NE(text.find(c.error), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace ts
