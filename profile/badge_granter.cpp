#include "profile/badge_granter.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "profile/analytics_manager.h"
#include "profile/badge_count_system.h"
#include "profile/user_profile_manager.h"
#include "services/core/quillfern_plus_system.h"
#include "simulation/badges_config.h"
#include "simulation/events.h"

namespace ts {

void BadgeGranter::OnEnable() { MatchGame::Follow(this); }
void BadgeGranter::OnDisable() { MatchGame::Unfollow(this); }

void BadgeGranter::OnApplicationQuit() {
  // Quitting ends the game; the grant goes into the save made before the quit completes.
  if (sim::Session* session = MatchGame::Current()) OnGameDestroyed(*session);
}

void BadgeGranter::OnGameAttached(sim::Session& session) {
  listeners_.Listen<EventOnGameStateChanged>(session, [this](const EventOnGameStateChanged& e) {
    if (e.newState == EGameState::MatchEnding && _IsGrantingEnabled && !_HasGrantedBadges) Grant(true);
  });
  listeners_.Listen<EventOnMatchRestart>(session, [this](const EventOnMatchRestart&) { Reset(); });
  listeners_.Listen<EventOnBadgeEarnedLocal>(session, [this](const EventOnBadgeEarnedLocal& e) {
    // Every device hears every human's badges: count only its own players'.
    const auto badge = static_cast<size_t>(e.badge);
    if (!e.Game()->IsLocalPlayer(e.localPlayer) || badge >= _BadgesEarnedInMatch.size()) return;
    ++_BadgesEarnedInMatch[badge];
  });
}

void BadgeGranter::OnGameDetached(sim::Session& session) { listeners_.RemoveAll(session); }
void BadgeGranter::OnGameStarted(const sim::Session&) { Reset(); }
void BadgeGranter::OnGameResynced(const sim::Session&) { Reset(); }

void BadgeGranter::OnGameDestroyed(const sim::Session&) {
  if (_IsGrantingEnabled && !_HasGrantedBadges) Grant(false);
}

void BadgeGranter::Reset() {
  _IsGrantingEnabled = engine::SceneManager::GetActiveScene().name == kGrantingScene;
  _HasGrantedBadges = false;
  _BadgesEarnedInMatch = {};
}

void BadgeGranter::Grant(bool matchEnded) {
  BadgeCountSystem* totals = BadgeCountSystem::Instance();
  if (!totals) return;
  for (size_t b = 0; b < _BadgesEarnedInMatch.size(); ++b) totals->AddBadgeCount(static_cast<EBadges>(b), _BadgesEarnedInMatch[b]);
  _HasGrantedBadges = true;
  onGrantedBadges.Invoke(_BadgesEarnedInMatch);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->SendEvent_Player_Match_Stats(matchEnded, _BadgesEarnedInMatch);
  _BadgesEarnedInMatch = {};

  quillfernPlusSystem* facade = quillfernPlusSystem::Instance();
  for (size_t b = 0; b < _BadgesEarnedInMatch.size(); ++b) {
    const auto badge = static_cast<EBadges>(b);
    const std::string name(sim::EnumNameOf(EnumNames(badge), static_cast<int32_t>(b)));
    const std::string total = std::to_string(totals->GetBadgeCount(badge));
    if (facade) facade->SetCustomValue(name, total);
    engine::Log::Info("Badge granted: " + name + " " + total, this);
  }
  if (UserProfileManager* manager = UserProfileManager::Instance()) manager->RequestSave();
}

}  // namespace ts
