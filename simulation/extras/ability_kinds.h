// The ability kinds a slot can hold, each an authored AbilityBehaviour that
// overrides some of its operations. Three timing patterns:
//   until release (brick, banana, deployable): active while the button is
//     held, acting on the update that sees it up;
//   for a duration (shockwave, frost beam, adrenaline shot, punch): the base
//     rule; the shockwave and the frost beam act on every update, the shot
//     and the punch once, when activated;
//   never (wall jump).
// Thrown and placed items are created here and fly or act through their own
// systems. Every Activate and Deactivate override runs the base rule first.
#pragma once

#include "platform/sim/entity_prototype.h"
#include "simulation/extras/ability_behaviour.h"

namespace ts {

class AbilityBehaviourWallJump : public AbilityBehaviour {
 public:
  sim::FP JumpInitialVelocity;
  sim::FP JumpHeight;  // authored, not read

  void VisitFields(sim::FieldVisitor& v) override;
  bool CanActivate(sim::Frame&, AbilityData, sim::FPVector2, sim::Button) const override { return false; }
  static void WallJump(sim::Frame&, sim::EntityRef) {}
};

// Speeds its user up for BuffDuration; a second shot replaces the first.
class AbilityAdrenalineShot : public AbilityBehaviour {
 public:
  sim::FP BuffDuration;
  sim::FP SpeedIncrease;

  void VisitFields(sim::FieldVisitor& v) override;
  void Activate(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;
};

// Thrown on release, along the input direction or, without one, at the aim
// assist's target (led) or along the thrower's facing.
class AbilityBehaviourBrick : public AbilityBehaviour {
 public:
  sim::EntityPrototypeRef brickPrototype;
  sim::FP Baselength;
  sim::FP MovementDuration;
  sim::FP StunTime;  // authored, not read
  sim::FP AimAssistMaxAngle;  // degrees

  void VisitFields(sim::FieldVisitor& v) override;
  bool ShouldDeactivate(sim::Frame& f, AbilityData data, sim::FPVector2 direction, sim::Button button) const override;
  void Update(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;
};

// Knocks back every character within Radius (team-mates too), pushes free
// balls and bananas away and turns rivals' bricks back at their throwers,
// on every update while active.
class AbilityBehaviourShockwave : public AbilityBehaviour {
 public:
  sim::FP Radius;  // more than 0: the falloff divides by it
  sim::FP Strength;
  sim::FP BallStrength;
  sim::FP Friction;
  sim::FP StunTime;

  void VisitFields(sim::FieldVisitor& v) override;
  void Activate(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;
  void Update(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;
};

// Thrown on release along the input direction; without one it is dropped
// behind the thrower.
class AbilityBehaviourBanana : public AbilityBehaviour {
 public:
  sim::EntityPrototypeRef bananaPrototype;
  sim::FP Baselength;
  sim::FP MovementDuration;
  sim::FP Lifetime;

  void VisitFields(sim::FieldVisitor& v) override;
  bool ShouldDeactivate(sim::Frame& f, AbilityData data, sim::FPVector2 direction, sim::Button button) const override;
  void Update(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;
};

// A beam ahead of the user, cut short by what it meets: slows every character
// in it but the user and every ball not held, on every update while active.
class AbilityFrostBeam : public AbilityBehaviour {
 public:
  sim::FP Width;
  sim::FP Length;
  sim::FP FrostedBallFriction;
  ModifierSource frostModifier;
  sim::Color debugColor;  // for debug drawing only

  void VisitFields(sim::FieldVisitor& v) override;
  void Activate(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;
  void Update(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;
};

// Creates a placed item on activation (the slot's target), carries it along
// the aim while the button is held and sets it down on release.
class AbilityDeployable : public AbilityBehaviour {
 public:
  sim::EntityPrototypeRef deployablePrototype;
  sim::FP spawnDistance;

  void VisitFields(sim::FieldVisitor& v) override;
  void Activate(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;
  bool ShouldDeactivate(sim::Frame& f, AbilityData data, sim::FPVector2 direction, sim::Button button) const override;
  void Update(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;
  void Deactivate(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;
};

// Hits the rivals in a cone ahead (up to maxPunchAngle degrees off the
// facing, the edge included): knocks them back and damages them. Refused
// while the user holds the ball.
class AbilityPunch : public AbilityBehaviour {
 public:
  sim::FP maxPunchDistance;
  sim::FP verticalPunchSize;
  sim::FP maxPunchAngle;  // degrees
  sim::FP knockbackStrength;
  sim::FP knockbackDuration;
  sim::FP knockbackFriction;
  sim::FP damage;

  void VisitFields(sim::FieldVisitor& v) override;
  bool CanActivate(sim::Frame& f, AbilityData data, sim::FPVector2 direction, sim::Button button) const override;
  void Activate(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;
};

void RegisterAbilityKinds(sim::AssetRegistry& registry);

}  // namespace ts
