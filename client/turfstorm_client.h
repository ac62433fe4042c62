// TurfstormClient: the match client singleton as the rest of the game sees
// it: its relay client, the match settings of the next match, and leaving
// the room.
#pragma once

#include "client/end_reason.h"
#include "client/relay_client.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/sim/frame.h"
#include "simulation/wire/runtime_config.h"

namespace ts {

class TurfstormClient : public engine::Component {
 public:
  // Found in the scene on first use; may be none.
  static TurfstormClient* GetInstance();

  // Raised when the player leaves a running game for any reason but
  // game_end, with the game's verified frame, before the room is left.
  // The game's analytics listens here.
  static engine::Event<const sim::Frame&, EEndReason>& GameEndedHook();

  // The relay client the match client owns.
  virtual RelayClient* QClient() = 0;
  // The running game's verified frame; null when no game runs.
  virtual const sim::Frame* RunningGameFrame() const = 0;

  // Leaves the room and stops the game; a running game that ends for a
  // reason other than game_end is reported through GameEndedHook first.
  void LeaveRoom(bool goToMainMenu, bool immediate, EEndReason reason);

  // The match settings the next simulation starts with.
  RuntimeConfig runtimeConfig;

 protected:
  void Awake() override;
  virtual void DoLeaveRoom(bool goToMainMenu, bool immediate) = 0;
};

}  // namespace ts
