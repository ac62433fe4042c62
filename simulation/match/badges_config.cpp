/*
 * Names the badges, reads the badge assets and finds the config that belongs to a badge.
 * VisitFields describes the stored list, Validate demands an entry for each badge, and Initialize
 * turns the list into the map that GetBadgeConfig reads, so lookups find nothing before it has
 * run.
 */
#include "simulation/match/badges_config.h"

#include <string>

namespace ts {
namespace {

// The numbers must equal the EBadges values, since Validate looks names up by the cast value.
constexpr sim::EnumName kBadgeNames[] = {
    {"Assist", 0},  {"Goal", 1},       {"AerialGoal", 2}, {"LobGoal", 3},    {"HatTrick", 4},
    {"MVP", 5},     {"OvertimeGoal", 6}, {"Save", 7},     {"Steal", 8},      {"Win", 9},
    {"Lose", 10},   {"Stomp", 11},     {"Dodge", 12},     {"Knockback", 13}, {"TapPass", 14},
    {"OnFire", 15}, {"MAX", 16},
};

}  // namespace

std::span<const sim::EnumName> EnumNames(EBadges) { return kBadgeNames; }

void BadgeConfig::VisitFields(sim::FieldVisitor& v) {
  v.Field("score", score);
  v.Field("experience", experience);
}

void BadgeData::VisitFields(sim::FieldVisitor& v) {
  v.Field("type", type);
  v.Field("config", config, {.required = true, .kind = sim::KindOf<BadgeConfig>("BadgeConfig")});
}

void BadgesConfig::VisitFields(sim::FieldVisitor& v) { v.Field("badgeData", badgeData); }

// Reports each missing badge separately. Duplicates pass.
void BadgesConfig::Validate(sim::AssetValidation& check) const {
  for (int32_t badge = 0; badge < static_cast<int32_t>(EBadges::MAX); ++badge) {
    bool found = false;
    for (const BadgeData& entry : badgeData) found = found || static_cast<int32_t>(entry.type) == badge;
    if (!found)
      check.Fail("badgeData", "has no entry for the badge '" +
                                  std::string(sim::EnumNameOf(kBadgeNames, badge)) + "'");
  }
}

void BadgesConfig::Initialize() {
  // Clearing first lets a repeated call rebuild the map; of duplicate entries the last wins.
  badges_.clear();
  for (const BadgeData& entry : badgeData) badges_[entry.type] = entry.config;
}

sim::AssetRef BadgesConfig::GetBadgeConfig(EBadges badge) const {
  const auto it = badges_.find(badge);
  // A badge without an entry gives an empty reference, which callers must expect.
  return it != badges_.end() ? it->second : sim::AssetRef{};
}

void RegisterBadgeAssets(sim::AssetRegistry& registry) {
  registry.RegisterAsset<BadgeConfig>("BadgeConfig");
  registry.RegisterAsset<BadgesConfig>("BadgesConfig");
}

}  // namespace ts
