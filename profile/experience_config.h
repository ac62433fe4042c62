// ExperienceConfig: what badges are worth to the player's experience, and
// the bonus multipliers ("Systems/ExperienceConfig"). A badge's experience
// is authored with the badge, in the simulation's BadgesConfig asset, and
// read from the running match's asset set.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sim/asset_db.h"
#include "simulation/state/enums.h"

namespace ts {

// The `experience` of the badge in the BadgesConfig at `badgesConfig` of
// `assets`; 0 when the asset or the badge's entry is missing.
int32_t BadgeExperience(const sim::AssetDB& assets, sim::AssetRef badgesConfig, EBadges badge);

struct ExperienceConfig {
  std::string badgesConfig = "badges/badges";  // path of the BadgesConfig
  float kickOffExperienceMultiplier = 1;
  float matchTimeExperienceMultiplier = 1;  // stored and tuned, no part of any grant
  float onFireExperienceMultiplier = 1;
  float inPartyExperienceMultiplier = 1;

  // The badge's experience in the running match's assets; 0 without a match.
  int32_t GetBadgeExperienceGain(EBadges badge) const;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("badgesConfig", self.badgesConfig);
    v("kickOffExperienceMultiplier", self.kickOffExperienceMultiplier);
    v("matchTimeExperienceMultiplier", self.matchTimeExperienceMultiplier);
    v("onFireExperienceMultiplier", self.onFireExperienceMultiplier);
    v("inPartyExperienceMultiplier", self.inPartyExperienceMultiplier);
  }
};

}  // namespace ts
