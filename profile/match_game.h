// MatchGame: the running game, as the progression and the analytics follow
// it. Whoever starts a game (the match client, the match runner, a test)
// attaches its session, with the match it runs, before the first tick.
// Followers hear the game start, resync and end, in the order they began to
// follow, each notice inside one UserProfileManager::SaveBatch (so a
// match's grants share one save); while a session is attached they are
// handed it to listen to its events. After the destroyed notice the session
// is detached by itself; a session dropped without ever ticking must be
// detached by its owner.
#pragma once

#include <utility>
#include <vector>

#include "platform/sim/session/session.h"
#include "simulation/match/match_setup.h"

namespace ts {

class IMatchGameFollower {
 public:
  virtual ~IMatchGameFollower() = default;
  // The session was attached (or the follower began to follow one): listen
  // to its events here.
  virtual void OnGameAttached(sim::Session& /*session*/) {}
  // The session goes: drop its event listeners here.
  virtual void OnGameDetached(sim::Session& /*session*/) {}
  virtual void OnGameStarted(const sim::Session& /*session*/) {}
  virtual void OnGameResynced(const sim::Session& /*session*/) {}
  virtual void OnGameDestroyed(const sim::Session& /*session*/) {}
};

// The event listeners a follower holds on the attached session.
class GameEventListeners {
 public:
  template <class E, class Fn>
  void Listen(sim::Session& session, Fn fn) {
    ids_.push_back(session.Events().Listen<E>(std::move(fn)));
  }
  void RemoveAll(sim::Session& session) {
    for (sim::EventDispatcher::ListenerId id : ids_) session.Events().Remove(id);
    ids_.clear();
  }

 private:
  std::vector<sim::EventDispatcher::ListenerId> ids_;
};

class MatchGame {
 public:
  // Detaches an earlier session first. `match` must outlive the attachment.
  static void Attach(sim::Session& session, const MatchSetup* match);
  static void Detach();
  // The application quits: followers hear the attached game's end as if it
  // were destroyed, inside one SaveBatch, so that what it gave is saved
  // before the quit completes. The session stays attached.
  static void EndForQuit();

  // The attached session and its match; null when none.
  static sim::Session* Current();
  static const MatchSetup* Match();

  // A follower registered twice is told once.
  static void Follow(IMatchGameFollower* follower);
  static void Unfollow(IMatchGameFollower* follower);

 private:
  static void Notify(void (IMatchGameFollower::*notice)(const sim::Session&), const sim::Session& session);
};

}  // namespace ts
