// ASCharacter: the Kicking state and the kick itself. The charge, the aim and
// the kind of kick reach the ball only through the kick signals and
// Kick.Behaviour; KickSignalsSystem does the rest.
#include "platform/sim/fp_vector.h"
#include "simulation/ball/kick_behaviour.h"
#include "simulation/character/character_asset.h"
#include "simulation/character/kick_signals_system.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/map/extra_prototypes.h"
#include "simulation/match/game_system.h"
#include "simulation/state/facing.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// The aim stick adds this to the charge (0.1).
constexpr FP kAimChargeBonus = FP::FromRaw(6553);

// The direction from the character to a live entity with a position; the
// current one when the entity has none.
FPVector2 DirectionTo(const sim::Frame& f, const CharacterFilter& c, sim::EntityRef target, FPVector2 fallback) {
  const sim::Transform2D* at = f.TryGet<sim::Transform2D>(target);
  return at != nullptr ? sim::Normalized(at->position - c.transform->position) : fallback;
}

// An active team combo speeds up the charge by its prototype's factor.
FP ChargeMultiplier(const sim::Frame& f, sim::EntityRef e) {
  const Combo* combo = f.TryGet<Combo>(e);
  if (combo == nullptr || !combo->Active) return sim::fp::One;
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  const Combo_Prototype* prototype = match != nullptr ? FindComboPrototype(*match->assets, combo->Prototype) : nullptr;
  return prototype != nullptr ? prototype->OnFireKickChargeMultiplier : sim::fp::One;
}

// The lob kick's ball speed at a strength. Content validation makes every
// character name its lob, and the kick signals stop the match without one;
// a bench without match content reads a speed of 0.
FP LobSpeed(const sim::Frame& f, sim::AssetRef lobkick, FP strength) {
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  const KickBehaviour* lob = match != nullptr ? match->assets->FindAsset<KickBehaviour>(lobkick) : nullptr;
  return lob != nullptr ? lob->KickVelocityCurve.Evaluate(strength) * lob->MaxVelocity : sim::fp::Zero;
}

}  // namespace

void ASCharacter::OnEnterKickingState(sim::Frame&, CharacterFilter& c, ECharacterState) const {
  c.character->KickStrength = sim::fp::Zero;
  c.character->Aiming = false;
}

void ASCharacter::OnExitKickingState(sim::Frame& f, CharacterFilter& c, ECharacterState) const {
  c.velocity->setHorizontalVelocity(FPVector2::Zero());
  c.velocity->setVerticalVelocity(sim::fp::Zero);
  c.character->Aiming = false;
  c.character->KickStrength = sim::fp::Zero;
  SetTarget(f, c, sim::EntityRef::None());
}

bool ASCharacter::CheckKickingStateTransitions(sim::Frame& f, CharacterFilter& c) const {
  if (!f.Exists(c.character->Ball)) return SwitchState(f, c, ECharacterState::SeekBall);
  // The ball leaves through DoKick; the next tick's check finds it gone.
  if (!c.Input().Kick.IsDown()) PerformKick(f, c);
  return false;
}

void ASCharacter::UpdateKickingState(sim::Frame& f, CharacterFilter& c) const {
  Character& ch = *c.character;
  if (!f.Exists(ch.Ball)) return;
  const InputData& input = c.Input();
  const bool airborne = c.vertical->position > sim::fp::Zero;
  const bool moving = input.MoveDirection != FPVector2::Zero();

  // The stick counts only off both axes: the input has no aim as the zero vector.
  if (input.KickDirection.x != sim::fp::Zero && input.KickDirection.y != sim::fp::Zero) {
    ch.KickDirection = input.KickDirection;
    ch.Aiming = true;
  }
  if (ch.Aiming) {
    FaceDirection(*c.transform, ch.KickDirection);
  } else {
    if (moving) FaceDirection(*c.transform, input.MoveDirection);
    ch.KickDirection = FacingOf(*c.transform);
  }

  const FP speed = sim::fp::Lerp(SpeedWalk, SpeedKicking, sim::fp::Min(ch.Timer * KickBallSlowDown, sim::fp::One));
  if (!moving)
    ApplyFriction(*c.velocity, airborne ? AirDrag : Friction);
  else if (!airborne)
    c.velocity->setHorizontalVelocity(input.MoveDirection * speed);
  else
    ApplyFriction(*c.velocity, AirDrag);
  Move(f, c);

  // Only a short press on the ground keeps the automatic target; a target
  // gone from the match is dropped too.
  if (ch.Timer > TapToPassHoldThreshold || ch.Aiming || c.vertical->position > sim::fp::Zero ||
      !f.Exists(ch.Target))
    SetTarget(f, c, sim::EntityRef::None());
  if (f.Exists(ch.Target)) ch.KickDirection = DirectionTo(f, c, ch.Target, ch.KickDirection);

  Kick& kick = f.Get<Kick>(c.entity);
  const FP charge = (ch.Aiming ? kAimChargeBonus : sim::fp::Zero) + ChargeMultiplier(f, c.entity) * ch.Timer;
  signals::ChargeKick(f, kick, charge);

  // The lob's reach at this strength, under the behaviour of the last tick.
  const FP lobSpeed = LobSpeed(f, ch.Lobkick, kick.Strength);

  const FP old = ch.KickStrength;
  ch.KickStrength = kick.Strength;
  events::OnKickStrengthChanged(f, c.entity, old, ch.KickStrength);

  if (ShouldAutoLob(f, c, ch.KickDirection * lobSpeed))
    kick.Behaviour = ch.Lobkick;
  else
    kick.Behaviour = c.vertical->position > sim::fp::Zero ? ch.Aerialkick : ch.Groundkick;
  // Again, so that the strength follows the behaviour just chosen.
  signals::ChargeKick(f, kick, charge);
}

void ASCharacter::PerformKick(sim::Frame& f, CharacterFilter& c) const {
  Character& ch = *c.character;
  Kick& kick = f.Get<Kick>(c.entity);
  const FPVector2 own = c.transform->position;
  FPVector2 direction = ch.KickDirection;

  const sim::EntityRef target = ch.Target;
  if (f.Exists(target)) {
    direction = DirectionTo(f, c, target, direction);
    const Character* receiver = f.TryGet<Character>(target);
    const sim::Transform2D* at = f.TryGet<sim::Transform2D>(target);
    if (!f.Has<Goal>(target) && receiver != nullptr && at != nullptr) {
      if (Ball* ball = f.TryGet<Ball>(ch.Ball)) ball->playerTarget = target;
      const FP passStrength = TapToPassKickStrength;

      // Lead the pass towards where the receiver is heading.
      const FPVector2 u = receiver->VelocityAverage;
      const FPVector2 heading = sim::Normalized(u);
      const FPVector2 p = at->position;
      const FP lead = sim::fp::Clamp01(sim::Length(u) / PredictionTargetVelocityMax) * PredictionVelocityWeight;
      const FP along = sim::Dot(sim::Normalized(p - own), heading) * PredictionOppositeDirAdjust;
      direction = sim::Normalized(p + heading * lead + heading * along - own);

      // Over a team-mate in the air: always when it rises, near only when it falls.
      const Velocity* velocity = f.TryGet<Velocity>(target);
      const FP rising = velocity != nullptr ? velocity->verticalVelocity() : sim::fp::Zero;
      if (rising > sim::fp::Zero || (rising < sim::fp::Zero && sim::Length(p - own) < AutoLobAllyThreshold))
        kick.Behaviour = ch.Lobkick;

      if (passStrength != sim::fp::Zero && kick.Strength < passStrength) signals::ChargeKick(f, kick, passStrength);
    }
  }

  signals::SetKickDirection(f, kick, direction);
  signals::DoKick(f, kick, c.entity, ch.Ball);
}

}  // namespace ts
