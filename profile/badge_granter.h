// BadgeGranter: counts the badges of this device's players in the current
// match and adds them to the lifetime totals once, when the match reaches
// MatchEnding or the game is destroyed earlier; then it sends the match's
// statistics and copies the totals to the service facade's custom values.
// Only matches on scn_field_basic grant. A match-scene component that
// follows the running game (match_game.h); the grant asks the profile
// manager for the end-of-match save.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "profile/match_game.h"

namespace ts {

class BadgeGranter : public engine::Component, public IMatchGameFollower {
 public:
  static constexpr const char* kGrantingScene = "scn_field_basic";
  using Counts = std::array<int32_t, 16>;  // by EBadges

  // The match's counts, once per grant; emptied right after.
  engine::Event<const Counts&> onGrantedBadges;

  const Counts& BadgesEarnedInMatch() const { return _BadgesEarnedInMatch; }
  bool HasGrantedBadges() const { return _HasGrantedBadges; }
  bool IsGrantingEnabled() const { return _IsGrantingEnabled; }

  void OnGameAttached(sim::Session& session) override;
  void OnGameDetached(sim::Session& session) override;
  void OnGameStarted(const sim::Session& session) override;
  void OnGameResynced(const sim::Session& session) override;
  void OnGameDestroyed(const sim::Session& session) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationQuit() override;

 private:
  void Reset();
  // Without a BadgeCountSystem nothing happens and the grant is not done.
  void Grant(bool matchEnded);

  Counts _BadgesEarnedInMatch{};
  bool _HasGrantedBadges = false;
  bool _IsGrantingEnabled = false;
  GameEventListeners listeners_;
};

}  // namespace ts
