// GameCallbacks: the game's life as listeners outside the simulation see it
// (progression, analytics, the match client), beside the events of its
// frames:
//   started    once, when frame 0 is in place and before its events are
//              delivered, so a listener can reset itself for the new game;
//   resynced   after the session restarted from a snapshot (Session::Resync);
//              what a listener gathered from earlier frames is stale;
//   destroyed  once, when a started session ends (Session::Destroy, which its
//              destructor calls), while its frames can still be read.
// Listeners are called in registration order. One added during a call hears
// from the next call on; one removed is not called again.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sim {

class Session;

enum class GameCallback : uint8_t { Started, Resynced, Destroyed };

class GameCallbacks {
 public:
  using Fn = std::function<void(const Session&)>;
  using ListenerId = int32_t;

  ListenerId Listen(GameCallback kind, Fn fn);
  // Removing an unknown id does nothing.
  void Remove(ListenerId id);

  // The session's.
  void Raise(GameCallback kind, const Session& session);

 private:
  struct Listener {
    ListenerId id;
    GameCallback kind;
    bool removed;
    Fn fn;
  };

  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
  int depth_ = 0;
};

}  // namespace sim
