// Placed items (jump pad, shield wall, field-colour mine): a Deployable's
// life runs through EDeployableState, changed only by the
// ChangeDeployableState signal, which DeployableSystem answers (state,
// EventOnDeployableStateChanged, then the behaviour's OnStateChanged). The
// system hands each tick and each trigger notice of the item's collider to
// its authored DeployableBehaviour. The kinds act on triggers only while
// Active, so an item spent by one toucher ignores the others of that tick.
#pragma once

#include <cstdint>

#include "platform/sim/asset.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/engine_signals.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/state/components.h"
#include "simulation/events/signals.h"

namespace ts {

struct DeployableFilter {
  sim::EntityRef entity;
  Deployable* deployable;
  sim::Transform2D* transform;
  sim::Transform2DVertical* vertical;
};

class DeployableBehaviour : public sim::Asset {
 public:
  virtual void Initialize(sim::Frame&, sim::EntityRef, Deployable&) const {}
  virtual void Update(sim::Frame&, DeployableFilter&) const {}
  virtual void OnTriggerEnter(sim::Frame&, Deployable&, const sim::TriggerInfo2D&) const {}
  virtual void OnTriggerStay(sim::Frame&, Deployable&, const sim::TriggerInfo2D&) const {}
  virtual void OnTriggerExit(sim::Frame&, Deployable&, const sim::TriggerInfo2D&) const {}
  // Initialize when leaving Initializing.
  virtual void OnStateChanged(sim::Frame& f, sim::EntityRef e, Deployable& d, EDeployableState oldState,
                              EDeployableState newState) const;

  // The entity's collider is disabled exactly when `enabled` is false.
  static void EnableCollider(sim::Frame& f, sim::EntityRef e, bool enabled);

 protected:
  // What every kind does on a change: Initialize when leaving Initializing;
  // the collider off while Deploying or Inactive, on while Active; the
  // entity destroyed when Destroyed.
  void ApplyState(sim::Frame& f, sim::EntityRef e, Deployable& d, EDeployableState oldState,
                  EDeployableState newState) const;
};

// A timed item: Life counts down while Active (a negative Lifetime never
// ends), then Destroying, then Destroyed on the next tick.
class TimedDeployableBehaviour : public DeployableBehaviour {
 public:
  sim::FP Lifetime;

  void Initialize(sim::Frame& f, sim::EntityRef e, Deployable& d) const override;
  void Update(sim::Frame& f, DeployableFilter& d) const override;
  void OnStateChanged(sim::Frame& f, sim::EntityRef e, Deployable& d, EDeployableState oldState,
                      EDeployableState newState) const override;
};

// Launches a character into a jump whose speed peaks at characterJumpHeight,
// or sends a ball up with its horizontal speed capped.
class JumpPadDeployableBehaviour final : public TimedDeployableBehaviour {
 public:
  sim::FP characterJumpVelocity;
  sim::FP characterJumpHeight;  // more than 0: the launch gravity divides by it
  sim::FP ballAirVelocity;
  sim::FP maxBallVelocity;

  void VisitFields(sim::FieldVisitor& v) override;
  void OnTriggerEnter(sim::Frame& f, Deployable& d, const sim::TriggerInfo2D& info) const override;
};

// A wall that stands for its Lifetime; its collider is solid.
class ShieldWallDeployableBehaviour final : public TimedDeployableBehaviour {
 public:
  void VisitFields(sim::FieldVisitor& v) override;
};

// Paints a cross of the field in the colour of the team of whoever touches
// it (a character's, or a ball's last holder's), then is gone.
class FieldColorMine final : public DeployableBehaviour {
 public:
  void OnTriggerEnter(sim::Frame& f, Deployable& d, const sim::TriggerInfo2D& info) const override;
  void OnStateChanged(sim::Frame& f, sim::EntityRef e, Deployable& d, EDeployableState oldState,
                      EDeployableState newState) const override;
};

class DeployableSystem final : public sim::System,
                               public ISignalChangeDeployableState,
                               public sim::ISignalOnTriggerEnter2D,
                               public sim::ISignalOnTriggerStay2D,
                               public sim::ISignalOnTriggerExit2D {
 public:
  // `assets` gives the behaviours; it must outlive the system.
  explicit DeployableSystem(const sim::AssetDB& assets) : System("DeployableSystem"), assets_(assets) {}

  void Update(sim::Frame& f) override;
  void ChangeDeployableState(sim::Frame& f, sim::EntityRef entity, EDeployableState newState) override;
  void OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) override;
  void OnTriggerStay2D(sim::Frame& f, sim::TriggerInfo2D info) override;
  void OnTriggerExit2D(sim::Frame& f, sim::TriggerInfo2D info) override;

 private:
  // SimError naming the item when its Behaviour is no DeployableBehaviour:
  // content requires one.
  const DeployableBehaviour& BehaviourOf(const Deployable& d) const;

  const sim::AssetDB& assets_;
};

// Makes room for an item about to be created: when every Deployable slot is
// taken, first the slots of items already destroyed this tick are freed;
// when that is not enough, or when `mineLimit` mines lie already, the oldest
// untouched mine (lowest createdTick, then entity index) is destroyed, with
// the events of its removal. Mines wait to be touched for as long as a match
// lasts, so without this they would fill every slot.
void MakeRoomForDeployable(sim::Frame& f, const sim::AssetDB& assets, int32_t mineLimit = INT32_MAX);

void RegisterDeployableAssets(sim::AssetRegistry& registry);

}  // namespace ts
