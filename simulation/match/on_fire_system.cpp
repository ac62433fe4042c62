// OnFireSystem: the characters' on-fire charge.
#include "simulation/match/on_fire_system.h"

#include <string>

#include "platform/sim/sim_error.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/match/game_system.h"
#include "simulation/match/on_fire_behaviour.h"
#include "simulation/match/team_system.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

constexpr sim::FP kFull = sim::FP::FromInt(100);

bool IsFull(const OnFire& onFire) { return onFire.Charge.raw == kFull.raw; }

// Content validation makes every character name one, so a missing behaviour
// is a broken match.
const OnFireBehaviour& BehaviourOf(const sim::Frame& f, const OnFire& onFire, sim::EntityRef e) {
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  const OnFireBehaviour* behaviour =
      match != nullptr ? match->assets->FindAsset<OnFireBehaviour>(onFire.Behaviour) : nullptr;
  if (behaviour == nullptr)
    throw sim::SimError("OnFireSystem: entity " + std::to_string(e.index) + " names no OnFireBehaviour");
  return *behaviour;
}

// A setback: the character's own loss, unless it is on fire.
void ApplyLoss(sim::Frame& f, sim::EntityRef e, sim::FP OnFireBehaviour::*loss) {
  OnFire* onFire = f.TryGet<OnFire>(e);
  if (onFire == nullptr || IsFull(*onFire)) return;
  OnFireSystem::ChangeChargeAmount(f, *onFire, e, BehaviourOf(f, *onFire, e).*loss);
}

}  // namespace

// The timers stay: only the charge starts again.
void OnFireSystem::ResetAllOnFires(sim::Frame& f) {
  for (auto [e, onFire] : f.Filter<OnFire>()) {
    onFire->Charge = sim::FP{};
    events::OnFireChargeAmountChanged(f, e, sim::FP{});
  }
}

void OnFireSystem::ChangeChargeAmount(sim::Frame& f, OnFire& onFire, sim::EntityRef entity, sim::FP amount) {
  if (GameSystem::IsTrainingMatch(f)) return;  // the meter never moves in the tutorial
  const sim::FP charge = sim::fp::Min(sim::fp::Max(onFire.Charge + amount, sim::FP{}), kFull);
  if (charge == onFire.Charge) return;
  onFire.Charge = charge;
  events::OnFireChargeAmountChanged(f, entity, charge);
  if (IsFull(onFire)) signals::BecomeOnFire(f, entity);
}

bool OnFireSystem::IsOnFire(const sim::Frame& f, sim::EntityRef entity) {
  const OnFire* onFire = f.TryGet<OnFire>(entity);
  return onFire != nullptr && IsFull(*onFire);
}

void OnFireSystem::Update(sim::Frame& f) {
  const OnFireBehaviour* timings = nullptr;
  for (auto [e, onFire] : f.Filter<OnFire>()) {
    if (!GameSystem::GetGameStateRound(f)) return;  // outside rounds no timer runs
    if (timings == nullptr) timings = &BehaviourOf(f, *onFire, e);
    onFire->timer += f.DeltaTime();
    if (onFire->timer > timings->timerFallOffAfterOnFire && IsFull(*onFire))
      ChangeChargeAmount(f, *onFire, e, -kFull);  // the fire goes out
    // Per tick, not per second, until a badge resets the timer.
    if (onFire->timer >= timings->timerFallOff && onFire->Charge < kFull)
      ChangeChargeAmount(f, *onFire, e, -timings->timerFallOffAmount);
  }
}

void OnFireSystem::OnBadgeAwarded(sim::Frame& f, sim::EntityRef receivingEntity, EBadges badge) {
  OnFire* onFire = f.TryGet<OnFire>(receivingEntity);
  // While on fire a badge neither adds charge nor holds the fire back.
  if (onFire == nullptr || IsFull(*onFire)) return;
  onFire->timer = sim::FP{};
  if (const std::optional<sim::FP> gain = BehaviourOf(f, *onFire, receivingEntity).ChargeGainOf(badge))
    ChangeChargeAmount(f, *onFire, receivingEntity, *gain);
}

void OnFireSystem::GotStompedResponse(sim::Frame& f, sim::EntityRef stomped, sim::EntityRef jumping) {
  if (!TurfstormHelper::AreInSameTeam(f, stomped, jumping)) ApplyLoss(f, stomped, &OnFireBehaviour::ChargeLostStomped);
}

void OnFireSystem::KnockbackPlayer(sim::Frame& f, sim::EntityRef, sim::EntityRef target, sim::FPVector2, sim::FP,
                                   sim::FP, bool) {
  ApplyLoss(f, target, &OnFireBehaviour::ChargeLostKnockbacked);
}

void OnFireSystem::CharacterGotTackled(sim::Frame& f, sim::EntityRef tackled, bool withBall) {
  if (withBall) ApplyLoss(f, tackled, &OnFireBehaviour::ChargeLostStolen);
}

// The conceding team loses, whoever scored; an own goal costs nobody
// anything.
void OnFireSystem::OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef, sim::EntityRef scorerEntity) {
  const Goal* goal = f.TryGet<Goal>(goalEntity);
  if (goal == nullptr || !TeamSystem::IsTeamIndex(goal->scoringTeam)) return;
  const int32_t scoringTeam = goal->scoringTeam;
  if (const TeamLink* scorer = f.TryGet<TeamLink>(scorerEntity); scorer != nullptr && scorer->team != scoringTeam)
    return;
  const int32_t conceding = 1 - scoringTeam;
  for (auto [e, onFire] : f.Filter<OnFire>())
    if (TurfstormHelper::IsInTeam(f, e, conceding)) ApplyLoss(f, e, &OnFireBehaviour::ChargeLostGoal);
}

}  // namespace ts
