/*
 * Turns play into points, action counts and charge kept in Combo, and from there into goals and
 * fire events. Signal handlers decide who earns credit and pass that entity to AddTempScore; team
 * totals are summed afresh from the components on every request, so there is no cached sum to keep
 * in step. The chain and action systems read the totals at a goal before clearing them, and both
 * write the same TempScore and Multiplier fields. On a change of owner, NoteLoss stamps the loser
 * before QuickRegain measures the gap.
 */
#include "simulation/extras/combo_system.h"

#include "platform/sim/transform.h"
#include "simulation/ball/ball_signals_system.h"
#include "simulation/events/events.h"
#include "simulation/match/goal_system.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::EntityRef;
using sim::FP;

constexpr FP kHeadOnDegrees = FP::FromInt(135);
// Kicks are compared with a strict less-than, so one at exactly this height already counts as
// high, for passes and goals alike.
constexpr FP kGroundKickHeight = FP::FromRaw(656);  // 0.01
constexpr FP kTenth = FP::FromRaw(6553);
constexpr FP kKeeperRegainTime = FP::FromInt(2);
constexpr FP kRegainTime = FP::FromInt(1);
constexpr FP kIdleBallTime = FP::FromInt(2);
constexpr int32_t kActionOnFireScore = 100;

// Returns a pointer so that callers can tell an entity without a team from any team number.
const int32_t* TeamOf(const sim::Frame& f, EntityRef e) {
  const TeamLink* link = f.TryGet<TeamLink>(e);
  return link != nullptr ? &link->team : nullptr;
}

bool InTheAir(const sim::Frame& f, EntityRef e) {
  const sim::Transform2DVertical* v = f.TryGet<sim::Transform2DVertical>(e);
  return v != nullptr && v->position > sim::fp::Zero;
}

sim::FPVector2 Facing(const sim::Frame& f, EntityRef e) {
  const sim::Transform2D* t = f.TryGet<sim::Transform2D>(e);
  return TurfstormHelper::ToDirection(t != nullptr ? t->rotation : sim::fp::Zero);
}

// Every character that loses the ball notes the tick: by the time a new
// owner is heard, the ball's Timer is 0 again (BallSignalsSystem, ahead of
// the combos, has handed it over), so the regain rule keeps its own clock.
void NoteLoss(sim::Frame& f, EntityRef oldOwner) {
  if (!f.Exists(oldOwner)) return;
  if (Combo* c = f.TryGet<Combo>(oldOwner)) c->LostBallTick = f.Tick();
}

// A regain by the other team counts when it came quickly after the last
// holder lost the ball (at once for a steal); a keeper in its own goal area
// has longer. A last holder without a Combo leaves the ball's Timer to say.
bool QuickRegain(const sim::Frame& f, const Ball& ball, EntityRef newOwner) {
  const Character* c = f.TryGet<Character>(newOwner);
  const FP limit = c != nullptr && c->InGoalArea ? kKeeperRegainTime : kRegainTime;
  const Combo* lost = f.TryGet<Combo>(ball.lastPlayerHeld);
  if (lost == nullptr) return ball.Timer < limit;
  // Whole ticks times the raw delta give raw FP units, multiplied in 64 bits and compared with
  // limit.raw. With a raw delta of 1092, 60 ticks make 65520, just under the 65536 of one second,
  // so the regain still counts.
  const int64_t loose = static_cast<int64_t>(f.Tick() - lost->LostBallTick) * f.DeltaTime().raw;
  return loose < limit.raw;
}

void ResetTeam(sim::Frame& f, int32_t team, bool offEvents) {
  ComboSystem::ResetTempScore(f, team, offEvents);
  ComboSystem::ResetMultiplierTeam(f, team);
}

}  // namespace

// ---- ComboOps

int32_t ComboOps::ModifyCharge(Combo& c, FP amount, FP cooldown) {
  const FP sum = c.Charge + amount;
  c.Charge = sim::fp::Clamp01(sum);
  // While on fire, Timer holds the fire time left, which a change of charge must not overwrite.
  if (!c.Active) c.Timer = cooldown;
  // Judged on the unclamped sum, with the bounds included: 0.5 + 0.5 returns 1, and 0.25 - 0.5
  // returns -1 while Charge stays at 0.
  return sum >= sim::fp::One ? 1 : sum <= sim::fp::Zero ? -1 : 0;
}

void ComboOps::ActivateOnFire(Combo& c, FP duration) {
  c.Active = true;
  c.Timer = duration;
}

void ComboOps::DeactivateOnFire(Combo& c) {
  c.Active = false;
  c.Timer = sim::fp::Zero;
}

// ---- Team accounting

void ComboSystem::AddTempScore(sim::Frame& f, EntityRef e, int32_t score) {
  Combo* c = f.TryGet<Combo>(e);
  if (c == nullptr) return;
  // Goes up by one per call whatever the score, so an event that credits two team-mates adds two
  // to the team's multiplier.
  c->Multiplier += sim::fp::One;
  c->TempScore += FP::FromInt(score);
  // Without a team there is no team total to report.
  if (const int32_t* team = TeamOf(f, e)) events::OnTempScoreChanged(f, *team, GetTempScoreTotal(f, *team));
}

int32_t ComboSystem::GetTempScoreTotal(const sim::Frame& f, int32_t team) {
  FP sum = sim::fp::Zero;
  // The cast is only there to call Filter; the loop reads and writes nothing back.
  for (auto [e, c, link] : const_cast<sim::Frame&>(f).Filter<Combo, TeamLink>())
    if (link->team == team) sum += c->TempScore;
  return static_cast<int32_t>(sum.AsInt());
}

int32_t ComboSystem::GetMultiplierTotal(const sim::Frame& f, int32_t team) {
  FP sum = sim::fp::Zero;
  for (auto [e, c, link] : const_cast<sim::Frame&>(f).Filter<Combo, TeamLink>())
    if (link->team == team) sum += c->Multiplier;
  return static_cast<int32_t>(sum.AsInt());
}

void ComboSystem::ResetTempScore(sim::Frame& f, int32_t team, bool offEvents) {
  for (auto [e, c, link] : f.Filter<Combo, TeamLink>()) {
    if (link->team != team) continue;
    c->TempScore = sim::fp::Zero;
    events::OnTempScoreChanged(f, team, 0);
    if (offEvents) events::OnFireStatusChanged(f, e, false);
  }
}

void ComboSystem::ResetMultiplierTeam(sim::Frame& f, int32_t team) {
  for (auto [e, c, link] : f.Filter<Combo, TeamLink>())
    if (link->team == team) c->Multiplier = sim::fp::Zero;
}

void ComboSystem::ResetMultiplierEntity(sim::Frame& f, EntityRef e) {
  if (Combo* c = f.TryGet<Combo>(e)) c->Multiplier = sim::fp::Zero;
}

// The order of the tests matters. A dodge is credited before the ball is looked at, so it counts
// even when the dodger holds none. Two characters tackling each other can cancel out, and only
// what is left reaches the ball test, which needs the tackled character's Ball link to be still in
// place.
ComboSystem::TackleCredit ComboSystem::CreditTackle(const sim::Frame& f, EntityRef tackler, EntityRef tackled) {
  const Character* by = f.TryGet<Character>(tackler);
  const Character* target = f.TryGet<Character>(tackled);
  if (by == nullptr || target == nullptr) return {};
  if (target->CurrentState == ECharacterState::Tackled || target->CurrentState == ECharacterState::Exhausted) return {};
  if (target->IsDodgeBufferActive) return {tackled, false};
  if (target->CurrentState == ECharacterState::TackleBall) {
    // Compares the two facings, not the positions: facings of 0 and 180 degrees differ by 180 and
    // credit nobody, while 0 and 90 fall short of the 135 limit.
    const bool headOn = sim::AngleDegrees(Facing(f, tackler), Facing(f, tackled)) >= kHeadOnDegrees;
    if (headOn || (InTheAir(f, tackler) && InTheAir(f, tackled))) return {};
  }
  if (f.Exists(target->Ball)) return {tackler, true};
  return {};
}

EntityRef ComboSystem::CreditKnockback(const sim::Frame& f, EntityRef instigator, EntityRef target) {
  if (!f.Has<Combo>(target)) return EntityRef::None();
  if (const Ball* ball = f.TryGet<Ball>(instigator)) return ball->lastPlayerHeld;
  if (f.Has<Character>(instigator)) return instigator;
  return EntityRef::None();
}

// ---- SimpleComboSystem

void SimpleComboSystem::Update(sim::Frame& f) {
  const FP tick = f.DeltaTime();
  for (auto [e, c] : f.Filter<Combo>()) {
    // Timer is either the fire time left or the pause before draining, and the charge does not
    // fall while it runs. The drain passes a cooldown of zero, so an idle combo's Timer does not
    // start a new pause and the next tick drains again.
    if (c->Timer > sim::fp::Zero) {
      c->Timer -= tick;
    } else if (ComboOps::ModifyCharge(*c, -tick, sim::fp::Zero) == -1) {
      ComboOps::DeactivateOnFire(*c);
      events::OnFireStatusChanged(f, e, false);
    }
  }
}

void SimpleComboSystem::OnGoal(sim::Frame& f, EntityRef goalEntity, EntityRef, EntityRef scorer) {
  Combo* c = f.TryGet<Combo>(scorer);
  if (c == nullptr) return;
  // A goal entity of the scorer's own team means an own goal: half a charge is lost, and off fire
  // the zero cooldown lets draining start at once.
  if (TurfstormHelper::AreInSameTeam(f, scorer, goalEntity)) {
    ComboOps::ModifyCharge(*c, -sim::fp::Half, sim::fp::Zero);
    return;
  }
  // A combo without a prototype found keeps the prototype's defaults.
  static const Combo_Prototype kDefaults;
  const Combo_Prototype* p = FindComboPrototype(assets_, c->Prototype);
  if (p == nullptr) p = &kDefaults;
  // From an empty charge the first goal gives 0.5, and a second before any draining gives 1 and
  // lights the fire. If it has drained to 0.4, the second reaches only 0.9. A goal scored on fire
  // with a full charge sums to 1.5 and restarts the full duration.
  if (ComboOps::ModifyCharge(*c, sim::fp::Half, p->TimeBeforeDrainingCharge) == 1) {
    ComboOps::ActivateOnFire(*c, p->OnFireDuration);
    events::OnFireStatusChanged(f, scorer, true);
  }
}

// ---- The passing chain: pass and goal combos

void ChainComboSystem::Update(sim::Frame& f) {
  // Strictly above, so with a threshold of 4 it takes a multiplier total of 5.
  const bool red = GetMultiplierTotal(f, TurfstormHelper::TEAM_RED) > threshold_;
  const bool blue = GetMultiplierTotal(f, TurfstormHelper::TEAM_BLU) > threshold_;
  for (auto [e, ball] : f.Filter<Ball>()) {
    (void)ball;
    events::OnFireStatusChangedLocal(f, e, red);
    events::OnFireStatusChangedVisitor(f, e, blue);
  }
}

void ChainComboSystem::OnBallChangeOwner(sim::Frame& f, EntityRef ballEntity, EntityRef oldOwner,
                                         EntityRef newOwner) {
  // Comes before the early return, because a ball that is let go may have no new owner and the
  // loss still has to be dated.
  NoteLoss(f, oldOwner);
  const Ball* ball = f.TryGet<Ball>(ballEntity);
  if (ball == nullptr || !f.Exists(newOwner) || !f.Exists(ball->lastPlayerHeld)) return;
  if (TurfstormHelper::AreInSameTeam(f, ball->lastPlayerHeld, newOwner)) {
    // The passer is credited here, not the receiver. A change of side leaves the passer's chain
    // standing in this system, which clears chains only at goals.
    AddTempScore(f, ball->lastPlayerHeld, 1);
  } else if (QuickRegain(f, *ball, newOwner)) {
    AddTempScore(f, newOwner, 1);
  }
}

void ChainComboSystem::OnGoal(sim::Frame& f, EntityRef goalEntity, EntityRef, EntityRef scorer) {
  const int32_t* team = TeamOf(f, scorer);
  if (team == nullptr) return;
  if (TurfstormHelper::AreInSameTeam(f, scorer, goalEntity)) {
    ResetTeam(f, *team, false);
    return;
  }
  // The bonus goal has to be settled before the resets below, which bring the total back to zero.
  // An own goal returns earlier and clears only the scorer's team.
  if (GetMultiplierTotal(f, *team) > threshold_) GoalSystem::AddGoals(f, *team, 1);
  ResetTeam(f, TurfstormHelper::TEAM_RED, false);
  ResetTeam(f, TurfstormHelper::TEAM_BLU, false);
}

void GoalComboSystem::DidStompResponse(sim::Frame& f, EntityRef jumping_player) { AddTempScore(f, jumping_player, 1); }

// Uses just the credited entity, so a successful dodge lengthens the dodger's chain as a won ball
// does the tackler's, and no chain is broken.
void GoalComboSystem::GotTackledResponse(sim::Frame& f, EntityRef tackler, EntityRef tackled, sim::FPVector2) {
  AddTempScore(f, CreditTackle(f, tackler, tackled).entity, 1);
}

void GoalComboSystem::KnockbackPlayer(sim::Frame& f, EntityRef instigator, EntityRef target, sim::FPVector2, FP, FP,
                                      bool) {
  AddTempScore(f, CreditKnockback(f, instigator, target), 1);
}

// ---- ActionComboSystem

void ActionComboSystem::Update(sim::Frame& f) {
  for (auto [e, ball, vertical] : f.Filter<Ball, sim::Transform2DVertical>()) {
    (void)e;
    if (ball->Timer <= kIdleBallTime || ball->CurrentState == EBallState::Held) continue;
    // The ball must be exactly at ground height; one still in the air is left alone. Nothing marks
    // the reset as done, so it and its events repeat each tick while the ball stays idle.
    if (vertical->position != sim::fp::Zero || !f.Exists(ball->lastPlayerHeld)) continue;
    if (const int32_t* team = TeamOf(f, ball->lastPlayerHeld)) ResetTempScore(f, *team, true);
  }
  // Runs after the idle check, so a team just cleared there reads 0 and is not reported on fire in
  // the same tick.
  for (int32_t team : {TurfstormHelper::TEAM_RED, TurfstormHelper::TEAM_BLU}) {
    if (GetTempScoreTotal(f, team) < kActionOnFireScore) continue;
    for (auto [e, c, link] : f.Filter<Combo, TeamLink>())
      if (link->team == team) events::OnFireStatusChanged(f, e, true);
  }
}

void ActionComboSystem::OnBallChangeOwner(sim::Frame& f, EntityRef ballEntity, EntityRef oldOwner,
                                          EntityRef newOwner) {
  NoteLoss(f, oldOwner);
  const Ball* ball = f.TryGet<Ball>(ballEntity);
  if (ball == nullptr || !f.Exists(newOwner) || !f.Exists(ball->lastPlayerHeld)) return;
  const EntityRef passer = ball->lastPlayerHeld;
  if (TurfstormHelper::AreInSameTeam(f, passer, newOwner)) {
    // Both conditions are needed: a low kick caught in the air still earns 15. As passer and
    // receiver are each paid, a ground pass adds 20 to the team and two to its multiplier.
    const bool groundPass = !InTheAir(f, newOwner) && ball->InitialKickVerticalPosition < kGroundKickHeight;
    const int32_t points = groundPass ? 10 : 15;
    AddTempScore(f, newOwner, points);
    AddTempScore(f, passer, points);
    return;
  }
  // The side that lost the ball is cleared however long the ball was loose; the time limit decides
  // only whether the new owner earns points.
  if (const int32_t* team = TeamOf(f, passer)) ResetTeam(f, *team, true);
  if (QuickRegain(f, *ball, newOwner)) AddTempScore(f, newOwner, 10);
}

void ActionComboSystem::OnGoal(sim::Frame& f, EntityRef goalEntity, EntityRef ballEntity, EntityRef scorer) {
  const int32_t* team = TeamOf(f, scorer);
  if (team == nullptr) return;
  if (TurfstormHelper::AreInSameTeam(f, scorer, goalEntity)) {
    ResetTeam(f, *team, true);
    return;
  }
  const Ball* ball = f.TryGet<Ball>(ballEntity);
  const FP kickHeight = ball != nullptr ? ball->InitialKickVerticalPosition : sim::fp::Zero;
  // Tested in order: an airborne scorer with a low kick gets 70, any high kick 60, and the rest
  // 50. Without a Ball component the height counts as 0.
  const int32_t points = InTheAir(f, scorer) && kickHeight < kGroundKickHeight ? 70
                         : kickHeight >= kGroundKickHeight                     ? 60
                                                                               : 50;
  // Added before the totals are read, so the goal's own points and its multiplier step are part of
  // the bonus.
  AddTempScore(f, scorer, points);
  const FP factor = sim::fp::One + FP::FromInt(GetMultiplierTotal(f, *team)) * kTenth;
  // With 150 points and a multiplier total of 5, the factor is just under 1.5, as kTenth is
  // slightly less than 0.1; the product is about 224.99 and 224 is added to the goals.
  const FP bonus = FP::FromInt(GetTempScoreTotal(f, *team)) * factor;
  GoalSystem::SetGoals(f, *team, GoalSystem::GetGoals(f, *team) + static_cast<int32_t>(bonus.AsInt()));
  ResetTeam(f, TurfstormHelper::TEAM_RED, true);
  ResetTeam(f, TurfstormHelper::TEAM_BLU, true);
}

void ActionComboSystem::DidStompResponse(sim::Frame& f, EntityRef jumping_player) {
  AddTempScore(f, jumping_player, 10);
}

void ActionComboSystem::GotTackledResponse(sim::Frame& f, EntityRef tackler, EntityRef tackled, sim::FPVector2) {
  const TackleCredit credit = CreditTackle(f, tackler, tackled);
  AddTempScore(f, credit.entity, 20);
  // A dodge pays its 20 points but stops here; only a tackle that won the ball clears the tackled
  // side's points and multiplier.
  if (!credit.tackler) return;
  if (const int32_t* team = TeamOf(f, tackled)) ResetTeam(f, *team, true);
}

void ActionComboSystem::KnockbackPlayer(sim::Frame& f, EntityRef instigator, EntityRef target, sim::FPVector2, FP, FP,
                                        bool) {
  // When a ball did the knocking, the points go to its last holder, not to the ball.
  AddTempScore(f, CreditKnockback(f, instigator, target), 10);
}

}  // namespace ts
