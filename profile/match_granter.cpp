/*
 * Turns the notices and events of the running game into at most one grant per match. Start, resync
 * and restart lead to Reset, which asks GrantsThisMatch anew; MatchEnding and the game's
 * destruction lead to TryGrant, which the two flags guard.
 */
#include "profile/match_granter.h"

#include "profile/user_profile_manager.h"
#include "simulation/events/events.h"

namespace ts {

void MatchGranter::OnEnable() { MatchGame::Follow(this); }
void MatchGranter::OnDisable() { MatchGame::Unfollow(this); }

void MatchGranter::OnGameAttached(sim::Session& session) {
  listeners_.Listen<EventOnGameStateChanged>(session, [this](const EventOnGameStateChanged& e) {
    if (e.newState == EGameState::MatchEnding) TryGrant(*e.frame, *e.Game(), true);
  });
  listeners_.Listen<EventOnMatchRestart>(session, [this](const EventOnMatchRestart&) { Reset(); });
  ListenToGame(session, listeners_);
}

void MatchGranter::OnGameDetached(sim::Session& session) { listeners_.RemoveAll(session); }
void MatchGranter::OnGameStarted(const sim::Session&) { Reset(); }
void MatchGranter::OnGameResynced(const sim::Session&) { Reset(); }
void MatchGranter::OnGameDestroyed(const sim::Session& session) { TryGrant(session.Verified(), session, false); }

void MatchGranter::Reset() {
  enabled_ = GrantsThisMatch();
  granted_ = false;
  ResetMatch();
}

void MatchGranter::TryGrant(const sim::Frame& frame, const sim::Session& session, bool matchEnded) {
  // Until the first Reset enabled_ is false, so a game that ends without having started grants
  // nothing.
  if (!enabled_ || granted_) return;
  if (!Grant(frame, session, matchEnded)) return;
  // Set only after Grant succeeded: a refusal at MatchEnding leaves the flag down for
  // OnGameDestroyed.
  granted_ = true;
  if (UserProfileManager* manager = UserProfileManager::Instance()) manager->RequestSave();
}

}  // namespace ts
