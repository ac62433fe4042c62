/*
 * Collects badge events of local players into an array during a match, and in Grant adds that
 * array to the lifetime totals, announces it, sends it as statistics and empties it. The new
 * totals are then published as custom values and logged.
 */
#include "profile/badge_granter.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "profile/analytics_manager.h"
#include "profile/badge_count_system.h"
#include "services/core/quillfern_plus_system.h"
#include "simulation/match/badges_config.h"
#include "simulation/events/events.h"

namespace ts {

bool BadgeGranter::GrantsThisMatch() const { return engine::SceneManager::GetActiveScene().name == kGrantingScene; }

void BadgeGranter::ListenToGame(sim::Session& session, GameEventListeners& listeners) {
  // Counted whether or not this match grants. Every device hears every
  // human's badges: each counts only its own players'.
  listeners.Listen<EventOnBadgeEarnedLocal>(session, [this](const EventOnBadgeEarnedLocal& e) {
    const auto badge = static_cast<size_t>(e.badge);
    if (!e.Game()->IsLocalPlayer(e.localPlayer) || badge >= _BadgesEarnedInMatch.size()) return;
    ++_BadgesEarnedInMatch[badge];
  });
}

bool BadgeGranter::Grant(const sim::Frame&, const sim::Session&, bool matchEnded) {
  BadgeCountSystem* totals = BadgeCountSystem::Instance();
  // False leaves the counts in place, so a later attempt can still grant them.
  if (!totals) return false;
  // Zero counts are added too, so the totals' change event is raised for all sixteen badges.
  for (size_t b = 0; b < _BadgesEarnedInMatch.size(); ++b) totals->AddBadgeCount(static_cast<EBadges>(b), _BadgesEarnedInMatch[b]);
  onGrantedBadges.Invoke(_BadgesEarnedInMatch);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->SendEvent_Player_Match_Stats(matchEnded, _BadgesEarnedInMatch);
  // Must follow the event and the statistics, which are given this same array; emptied earlier,
  // they would report zeros.
  _BadgesEarnedInMatch = {};

  quillfernPlusSystem* facade = quillfernPlusSystem::Instance();
  for (size_t b = 0; b < _BadgesEarnedInMatch.size(); ++b) {
    const auto badge = static_cast<EBadges>(b);
    const std::string name(sim::EnumNameOf(EnumNames(badge), static_cast<int32_t>(b)));
    const std::string total = std::to_string(totals->GetBadgeCount(badge));
    // The value is the lifetime total, not the match's count, so the emptied array does not matter
    // here.
    if (facade) facade->SetCustomValue(name, total);
    engine::Log::Info("Badge granted: " + name + " " + total, this);
  }
  return true;
}

}  // namespace ts
