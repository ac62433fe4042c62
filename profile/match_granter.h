// MatchGranter: the life of a grant a match makes once, shared by the
// experience, rating and badge granters. At the game's start, at a resync
// and at a restart the granter starts over and decides whether this match
// grants; it grants when the match reaches MatchEnding, or when the game is
// destroyed (or the application quits, MatchGame::EndForQuit) before that,
// so a player who leaves keeps what the match gave so far. A match-scene component that follows
// the running game (match_game.h) while it is enabled.
#pragma once

#include "platform/engine/component.h"
#include "platform/sim/frame.h"
#include "profile/match_game.h"

namespace ts {

class MatchGranter : public engine::Component, public IMatchGameFollower {
 public:
  bool HasGranted() const { return granted_; }
  bool IsGrantingEnabled() const { return enabled_; }

  void OnGameAttached(sim::Session& session) final;
  void OnGameDetached(sim::Session& session) final;
  void OnGameStarted(const sim::Session& session) final;
  void OnGameResynced(const sim::Session& session) final;
  void OnGameDestroyed(const sim::Session& session) final;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Whether the match now starting grants.
  virtual bool GrantsThisMatch() const = 0;
  // Drops what was gathered for the match.
  virtual void ResetMatch() {}
  // Makes the grant from the game's verified frame; false when it could not
  // be made, so that the game's end tries again.
  virtual bool Grant(const sim::Frame& frame, const sim::Session& session, bool matchEnded) = 0;
  // The granter's own events of the game.
  virtual void ListenToGame(sim::Session& /*session*/, GameEventListeners& /*listeners*/) {}

 private:
  void Reset();
  void TryGrant(const sim::Frame& frame, const sim::Session& session, bool matchEnded);

  bool granted_ = false;
  bool enabled_ = false;
  GameEventListeners listeners_;
};

}  // namespace ts
