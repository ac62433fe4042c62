// BallBehaviour: the shape of the ball's four-state machine (EBallState), as
// an abstract asset with no fields of its own. Every operation here does
// nothing but Update, which runs the transition check and then the update of
// the state the ball is in afterwards; ASBall fills the rest in.
//
// The asset never changes during a match, so every operation is const: what
// the ball is lives in its components, reached through the BallFilter.
#pragma once

#include "platform/sim/asset.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/entity.h"
#include "platform/sim/frame.h"
#include "platform/sim/transform.h"
#include "simulation/state/components.h"
#include "simulation/state/enums.h"

namespace ts {

// One ball as the behaviour sees it: the entity with its components. It
// points into the frame for the length of one operation and is never stored.
struct BallFilter {
  sim::EntityRef entity;
  Ball* ball = nullptr;
  sim::Transform2D* transform = nullptr;          // planar position
  sim::Transform2DVertical* vertical = nullptr;   // height above the ground and vertical extent
  Velocity* velocity = nullptr;

  // False when the entity lacks one of the components: it is no whole ball.
  static bool TryBuild(sim::Frame& f, sim::EntityRef e, BallFilter& out);
};

class BallBehaviour : public sim::Asset {
 public:
  // CheckStateTransitions, then the update of the resulting state (nothing
  // for a value outside the four states).
  virtual void Update(sim::Frame& f, BallFilter& b) const;
  virtual void UpdateIdleState(sim::Frame&, BallFilter&) const {}
  virtual void UpdateHeldState(sim::Frame&, BallFilter&) const {}
  virtual void UpdateKickState(sim::Frame&, BallFilter&) const {}
  virtual void UpdateInactiveState(sim::Frame&, BallFilter&) const {}
  virtual void CheckStateTransitions(sim::Frame&, BallFilter&) const {}
  // The one way into a state: the possession and kick code reach it through
  // the BallEnterState signal, the behaviour's own transitions directly.
  virtual void EnterState(sim::Frame&, sim::EntityRef /*ballEntity*/, Ball&, EBallState) const {}
};

// What a ball is given when a new holder takes it: stopped, homing re-armed,
// no pass target, its kick forgotten, and the previous holder remembered for
// assists (prevPlayerHeld takes lastPlayerHeld first). Timer goes to 0 too.
void ResetBallForNewHolder(Ball& ball, Velocity* velocity);

// The asset of the match the session simulating f runs; SimError, naming
// `who` and `what`, when the reference names no T (a valid match never
// meets one: content validation requires them).
const sim::AssetDB& MatchAssets(const sim::Frame& f, const char* who);
[[noreturn]] void ThrowMissingAsset(const char* who, const char* what, sim::AssetRef ref);
template <class T>
const T& RequireAsset(const sim::Frame& f, sim::AssetRef ref, const char* who, const char* what) {
  const T* asset = MatchAssets(f, who).FindAsset<T>(ref);
  if (asset == nullptr) ThrowMissingAsset(who, what, ref);
  return *asset;
}

}  // namespace ts
