/*
 * Checks the badge table in three ways: the authored content must load and give each badge a
 * config worth points and experience, a hand-built table shows how repeated entries resolve, and a
 * table with one entry cut out must be refused.
 */
#include "simulation/match/badges_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulation/session/content_test_fixture.h"

namespace ts {
namespace {

using ::testing::HasSubstr;

TEST(BadgesConfigTest, TheAuthoredTableNamesAConfigForEveryBadge) {
  sim::AssetDB db;
  test::ContentFiles content;
  const auto errors = content.Load(db);
  ASSERT_TRUE(errors.empty()) << test::Joined(errors);
  ASSERT_TRUE(db.Freeze().empty());
  const auto* table = db.FindAsset<BadgesConfig>(sim::AssetRefFromPath("badges/badges"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetBadgeConfigCount(), 16);
  // Walks the enum by number, so it relies on the badges running without gaps from 0 up to MAX.
  for (int32_t badge = 0; badge < static_cast<int32_t>(EBadges::MAX); ++badge) {
    const auto* config = db.FindAsset<BadgeConfig>(table->GetBadgeConfig(static_cast<EBadges>(badge)));
    ASSERT_NE(config, nullptr) << badge;
    EXPECT_GT(config->score, 0) << badge;
    EXPECT_GT(config->experience, 0) << badge;
  }
}

TEST(BadgesConfigTest, InitializeLetsALaterEntryWinAndCountsBadges) {
  const sim::AssetRef first{1}, second{2}, save{3};
  BadgesConfig table;
  table.badgeData = {{EBadges::Goal, first}, {EBadges::Save, save}, {EBadges::Goal, second}};
  table.Initialize();
  // The second run must change nothing: three entries over two badges still count as 2.
  table.Initialize();
  EXPECT_EQ(table.GetBadgeConfig(EBadges::Goal), second);
  EXPECT_EQ(table.GetBadgeConfig(EBadges::Save), save);
  EXPECT_EQ(table.GetBadgeConfig(EBadges::Assist), sim::AssetRef{});
  EXPECT_EQ(table.GetBadgeConfigCount(), 2);
}

TEST(BadgesConfigTest, ATableWithoutABadgeIsRefusedNamingTheBadge) {
  test::ContentFiles content;
  // The search text repeats the authored line with its indent, comma and newline, so it has to
  // follow that file's formatting.
  content.Edit("badges/badges.json", "    { \"type\": \"Save\", \"config\": \"badges/save\" },\n", "");
  sim::AssetDB db;
  const std::string errors = test::Joined(content.Load(db));
  EXPECT_THAT(errors, HasSubstr("badges/badges.json"));
  EXPECT_THAT(errors, HasSubstr("'Save'"));
  // One refused table leaves the whole database empty, the other files' assets included.
  EXPECT_EQ(db.Count(), 0u);
}

}  // namespace
}  // namespace ts
