// ASCharacter: the tackle, from its aim to its recovery, and the auto-tackle
// query.
#include "platform/sim/fp_vector.h"
#include "simulation/character/character_asset.h"
#include "simulation/character/character_contact.h"
#include "simulation/state/facing.h"
#include "simulation/events/signals.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// The end of the recovery: Exhausted without stamina, else SeekBall.
bool EndTackle(const ASCharacter& a, sim::Frame& f, CharacterFilter& c) {
  // Stamina of exactly zero already counts as none. The result is SwitchState's own, which the
  // transition check hands on.
  return a.SwitchState(f, c, c.character->Stamina <= sim::fp::Zero ? ECharacterState::Exhausted
                                                                    : ECharacterState::SeekBall);
}

}  // namespace

// Each early return leaves the rotation as it is, so without input and without a near opposing
// carrier the tackle goes where the character already faces.
void ASCharacter::CalculateTackleDirection(sim::Frame& f, CharacterFilter& c) const {
  if (c.HasMoveInput()) {
    FaceDirection(*c.transform, c.Input().MoveDirection);
    return;
  }
  const Ball* ball = f.TryGet<Ball>(MatchBall(f));
  if (ball == nullptr) return;
  const sim::EntityRef holder = ball->playerHeld;
  // A destroyed holder is no holder.
  if (!f.Exists(holder) || TurfstormHelper::AreInSameTeam(f, c.entity, holder)) return;
  const sim::Transform2D* at = f.TryGet<sim::Transform2D>(holder);
  if (at == nullptr) return;
  // Strictly nearer: a carrier exactly at the radius does not turn the tackler.
  if (sim::Distance(c.transform->position, at->position) < MinRadiusAdjustTackleDirection)
    FaceDirection(*c.transform, at->position - c.transform->position);
}

void ASCharacter::OnEnterTackleState(sim::Frame& f, CharacterFilter& c, ECharacterState) const {
  Character& ch = *c.character;
  // UpdateTackleState skips whoever is on this list, so it must be emptied before the AutoTackling
  // return, or an auto-tackle would spare the targets of the tackle before it.
  if (ch.tackleTargets.IsAllocated()) f.List(ch.tackleTargets).Clear();
  if (ch.AutoTackling) return;

  const sim::EntityRef ballEntity = MatchBall(f);
  const Ball* ball = f.TryGet<Ball>(ballEntity);
  const sim::Transform2D* at = f.TryGet<sim::Transform2D>(ballEntity);
  const sim::Transform2DVertical* span = f.TryGet<sim::Transform2DVertical>(ballEntity);
  if (ball == nullptr || at == nullptr || span == nullptr || span->position <= sim::fp::Zero) return;
  // Horizontal distance to the ball's edge, not to its centre: a ball of radius 0.5 at distance
  // 3.5 gives 3.
  const FP reach = sim::Distance(c.transform->position, at->position) - ColliderRadius(f, ballEntity);
  if (reach > RadiusBallAutoJumpDetectionTackle) return;

  bool jump = ball->CurrentState == EBallState::Idle;
  if (ball->CurrentState == EBallState::Held && !TurfstormHelper::AreInSameTeam(f, c.entity, ball->playerHeld)) {
    // A carrier whose dodge buffer is on would dodge the tackle anyway.
    const Character* holder = f.TryGet<Character>(ball->playerHeld);
    jump = holder == nullptr || !holder->IsDodgeBufferActive;
  }
  if (jump) TryJump(f, c.entity);
}

void ASCharacter::UpdateTackleState(sim::Frame& f, CharacterFilter& c) const {
  Character& ch = *c.character;
  // Runs from 0 to 1 over the hit phase and the normal end lag. The aerial and goalie lags are not
  // in the sum, so where they are longer t passes 1.
  const FP t = ch.Timer / (TackleTime + TackleEndLagTime);  // 0 when both are 0
  FPVector2 velocity = FacingOf(*c.transform) * TackleSpeedCurve.Evaluate(t) * SpeedTackle;
  // The stick steers the slide a little; the facing stays.
  if (c.HasMoveInput()) velocity += c.Input().MoveDirection;
  c.velocity->setHorizontalVelocity(velocity);
  Move(f, c);
  // A Timer equal to TackleTime still hits; after that only the slide goes on.
  if (ch.Timer > TackleTime) return;

  const TeamLink* ownLink = f.TryGet<TeamLink>(c.entity);
  const bool restricted = ownLink != nullptr;
  // Teams are 0 and 1, so this is the other one. Without a TeamLink the tackler can hit either
  // team.
  const int32_t opposing = restricted ? 1 - ownLink->team : -1;
  // Read after Move, so the hit test works from where this tick's slide ended.
  const FPVector2 facing = FacingOf(*c.transform);
  const FPVector2 position = c.transform->position;
  const FP bottom = c.vertical->position;
  const FP top = c.vertical->position + c.vertical->height;
  const FPVector2 centre = position + facing * OffsetTackling;
  const FP reach = RadiusTackling * RadiusTackling;

  for (auto [e, other, transform, vertical, link] :
       f.Filter<Character, sim::Transform2D, sim::Transform2DVertical, TeamLink>()) {
    (void)other;
    if (e == c.entity || (restricted && link->team != opposing)) continue;
    // Spans that just meet at an edge still overlap.
    if (vertical->position > top || vertical->position + vertical->height < bottom) continue;
    if (sim::SqrLength(transform->position - centre) > reach) continue;
    // The limit is a cosine, so a smaller dot product means a wider angle. It is measured from the
    // tackler's position, not from the circle's centre, and so can drop a target behind the
    // tackler that is inside the circle.
    if (sim::Dot(facing, sim::Normalized(transform->position - position)) < MaxTackleAngleDiff) continue;
    // Entries may name characters destroyed since: they are only compared.
    if (!ch.tackleTargets.IsAllocated() || f.List(ch.tackleTargets).Contains(e)) continue;
    // Read per target: a clash with an earlier one may have changed the slide.
    const FPVector2 tackleVector = -sim::Normalized(c.velocity->horizontalVelocity());
    signals::OnTacklePlayer(f, c.entity, e, tackleVector);
    f.List(ch.tackleTargets).Add(e);
  }
}

bool ASCharacter::CheckTackleStateTransitions(sim::Frame& f, CharacterFilter& c) const {
  const Character& ch = *c.character;
  if (c.HoldsBall(f)) {
    const FP recovered = TackleTime + TackleEndLagTimeGotBall;
    if (ch.InGoalArea && c.Airborne()) return SwitchState(f, c, ECharacterState::HoldBall);
    if (ch.Timer >= recovered) return SwitchState(f, c, ECharacterState::HoldBall);
    // Matters only short of the full recovery, which has returned above: a recovery of 0.5 with a
    // buffer of 0.1 lets a held kick through from 0.4 on.
    if (c.Input().Kick.IsDown() && ch.Timer >= recovered - KickBufferTimeTackle)
      return SwitchState(f, c, ECharacterState::Kicking);
  }
  // In the air the ground lags below are not consulted; a tackler who lands is judged by them from
  // the next check on.
  if (c.Airborne()) return ch.Timer >= TackleTime + TackleEndLagTimeAerial && EndTackle(*this, f, c);
  const FP endLag = ch.InGoalArea ? TackleEndLagTimeGoalie : TackleEndLagTime;
  return ch.Timer >= TackleTime + endLag && EndTackle(*this, f, c);
}

void ASCharacter::OnExitTackleState(sim::Frame&, CharacterFilter& c, ECharacterState) const {
  c.vertical->height = PlayerHeightStanding;
  c.character->IsDodgeBufferActive = false;
  c.character->AutoTackling = false;
}

}  // namespace ts
