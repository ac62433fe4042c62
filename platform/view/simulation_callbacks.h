// SimulationCallbacks: the base of components that follow a running match.
// Every enabled one hears, in the frame's execution order:
//   OnGameStarted, then OnSceneLoadDone at once (the match loads no scene of
//     its own: frame 0's map entities exist);
//   OnSimulateFinished after each tick of the frame, with the newest
//     predicted frame;
//   OnUpdateView once a frame, after the entity views are placed;
//   OnGameResynced after a restart from a snapshot;
//   OnGameDestroyed once, when the game ends.
// One first enabled while a game runs hears OnGameStarted and OnSceneLoadDone
// once before its first OnUpdateView. The frames handed over are valid only
// during the call.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/sim/frame.h"
#include "platform/view/game.h"

namespace view {

class SimulationCallbacks : public engine::Component {
 protected:
  virtual void OnGameStarted(Game&) {}
  virtual void OnSceneLoadDone(Game&) {}
  virtual void OnGameResynced(Game&) {}
  virtual void OnGameDestroyed(Game&) {}
  virtual void OnUpdateView(Game&) {}
  virtual void OnSimulateFinished(Game&, const sim::Frame&) {}

 private:
  friend class SimulationRunner;
  uint64_t heardGame_ = 0;  // the serial of the last game whose start it heard
};

}  // namespace view
