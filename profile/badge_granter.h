// BadgeGranter: counts the badges of this device's players in the current
// match and adds them to the lifetime totals once (match_granter.h); then it
// sends the match's statistics and copies the totals to the service
// facade's custom values. Only matches on scn_field_basic grant.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/event.h"
#include "profile/match_granter.h"

namespace ts {

class BadgeGranter : public MatchGranter {
 public:
  static constexpr const char* kGrantingScene = "scn_field_basic";
  using Counts = std::array<int32_t, 16>;  // by EBadges

  // The match's counts, once per grant; emptied right after.
  engine::Event<const Counts&> onGrantedBadges;

  const Counts& BadgesEarnedInMatch() const { return _BadgesEarnedInMatch; }

 protected:
  bool GrantsThisMatch() const override;
  void ResetMatch() override { _BadgesEarnedInMatch = {}; }
  // Without a BadgeCountSystem nothing happens and the grant is not done.
  bool Grant(const sim::Frame& frame, const sim::Session& session, bool matchEnded) override;
  void ListenToGame(sim::Session& session, GameEventListeners& listeners) override;

 private:
  Counts _BadgesEarnedInMatch{};
};

}  // namespace ts
