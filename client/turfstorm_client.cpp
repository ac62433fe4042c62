/*
 * Registers the client that woke last for lookup, and reports an early exit from a running game
 * before the room is left.
 */
#include "client/turfstorm_client.h"

#include "services/core/instance.h"

namespace ts {

namespace {
engine::Weak<TurfstormClient> instance;
}

TurfstormClient* TurfstormClient::GetInstance() { return FindInstance(instance); }

// The static is built on the first call and shared by all clients, so a listener can be added
// before a client exists.
engine::Event<const sim::Frame&, EEndReason>& TurfstormClient::GameEndedHook() {
  static engine::Event<const sim::Frame&, EEndReason> hook;
  return hook;
}

void TurfstormClient::Awake() { instance = engine::Weak<TurfstormClient>(this); }

void TurfstormClient::LeaveRoom(bool goToMainMenu, bool immediate, EEndReason reason) {
  if (reason != EEndReason::game_end) {
    // The frame is read and reported before DoLeaveRoom, which may end the game that owns it.
    if (const sim::Frame* frame = RunningGameFrame()) GameEndedHook().Invoke(*frame, reason);
  }
  DoLeaveRoom(goToMainMenu, immediate);
}

}  // namespace ts
