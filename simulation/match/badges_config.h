// The badge assets: what each badge is worth. BadgeConfig holds one badge's
// points (added to the receiver's Score.score) and experience (read by the
// player's progression); BadgesConfig, named by RuntimeConfig.badgesConfig,
// maps every badge to its BadgeConfig.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/asset_ref.h"
#include "simulation/state/enums.h"

namespace ts {

// Badges are authored by name ("Goal", "TapPass").
std::span<const sim::EnumName> EnumNames(EBadges);

class BadgeConfig : public sim::Asset {
 public:
  int32_t score = 0;
  int32_t experience = 0;

  void VisitFields(sim::FieldVisitor& v) override;
};

struct BadgeData {
  EBadges type = EBadges::Assist;
  sim::AssetRef config;  // a BadgeConfig

  void VisitFields(sim::FieldVisitor& v);
};

class BadgesConfig : public sim::Asset {
 public:
  std::vector<BadgeData> badgeData;

  void VisitFields(sim::FieldVisitor& v) override;
  // Every badge that can be awarded (Assist to OnFire) needs an entry.
  void Validate(sim::AssetValidation& check) const override;
  void Loaded(const sim::AssetDB&) override { Initialize(); }

  // Builds the lookup from badgeData, in order: a later entry for a badge
  // replaces an earlier one. Runs when the asset is loaded.
  void Initialize();
  // The BadgeConfig stored for the badge; empty when it has none.
  sim::AssetRef GetBadgeConfig(EBadges badge) const;
  // The number of badges with an entry.
  int32_t GetBadgeConfigCount() const { return static_cast<int32_t>(badges_.size()); }

 private:
  std::map<EBadges, sim::AssetRef> badges_;
};

void RegisterBadgeAssets(sim::AssetRegistry& registry);

}  // namespace ts
