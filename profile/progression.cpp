/*
 * Attaches the profile and progression components to the objects they run on, one function serving
 * the persistent systems object and the other a match scene.
 */
#include "profile/progression.h"

#include "profile/analytics_manager.h"
#include "profile/badge_count_system.h"
#include "profile/badge_granter.h"
#include "profile/experience_granter.h"
#include "profile/kick_off_system.h"
#include "profile/level_system.h"
#include "profile/profile_unlock_progress.h"
#include "profile/rank_system.h"
#include "profile/rating_granter.h"
#include "profile/user_profile_manager.h"
#include "profile/user_unlocks.h"

namespace ts {

void AddProgressionSystems(engine::Object& systems) {
  systems.AddComponent<UserProfileManager>();
  systems.AddComponent<LevelSystem>();
  systems.AddComponent<RankSystem>();
  systems.AddComponent<BadgeCountSystem>();
  systems.AddComponent<KickOffSystem>();
  systems.AddComponent<AnalyticsManager>();
  // Connected last, because the unlock feed follows the keepers that exist at that moment. An
  // object without UserUnlocks simply gets no feed.
  if (UserUnlocks* unlocks = systems.GetComponent<UserUnlocks>()) ConnectUnlocks(*unlocks);
}

void AddMatchGranters(engine::Object& scene) {
  scene.AddComponent<ExperienceGranter>();
  scene.AddComponent<RatingGranter>();
  scene.AddComponent<BadgeGranter>();
}

}  // namespace ts
