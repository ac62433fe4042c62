/*
 * Finds a badge's experience in two steps, from the BadgesConfig asset to the badge's own
 * BadgeConfig, with a missing link giving 0 instead of an error.
 */
#include "profile/experience_config.h"

#include "platform/engine/log.h"
#include "profile/match_game.h"
#include "simulation/match/badges_config.h"

namespace ts {

int32_t BadgeExperience(const sim::AssetDB& assets, sim::AssetRef badgesConfig, EBadges badge) {
  const BadgesConfig* badges = assets.FindAsset<BadgesConfig>(badgesConfig);
  // A missing BadgesConfig leaves this null as well, so one check and one warning cover both
  // lookups.
  const BadgeConfig* config = badges ? assets.FindAsset<BadgeConfig>(badges->GetBadgeConfig(badge)) : nullptr;
  if (!config) {
    engine::Log::Warning("[ExperienceConfig] No badge configuration for badge " +
                         std::to_string(static_cast<int32_t>(badge)) + "; it is worth no experience");
    return 0;
  }
  return config->experience;
}

int32_t ExperienceConfig::GetBadgeExperienceGain(EBadges badge) const {
  const MatchSetup* match = MatchGame::Match();
  // Having no match is not logged, unlike a badge without a configuration.
  if (!match || !match->assets) return 0;
  return BadgeExperience(*match->assets, sim::AssetRefFromPath(badgesConfig), badge);
}

}  // namespace ts
