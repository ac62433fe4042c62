/*
 * Drives a bot's kick through its InputData and the Bot's TimeToKickTimer and KickOffsetAngle.
 * KickDirection carries the aim from tick to tick: the start sets it to the facing, each update
 * steps the stored value, and the end zeroes it. The offset angle steers only the updates that run
 * after it is drawn. A pass leaves KickDirection at zero and aims with MoveDirection.
 */
#include "simulation/bots/kick_actions.h"

#include "platform/sim/fp_math.h"
#include "simulation/bots/selectors.h"
#include "simulation/state/facing.h"

namespace ts::bot_nodes {
namespace {

constexpr sim::FP kKickTimerMin = sim::fp::Half;
constexpr sim::FP kKickTimerMax = sim::FP::FromRaw(98304);  // 1.5
constexpr int64_t kAimTurnPerSecond = 4;

// Steps `current` towards `target` by at most `maxStep` along the line between them.
sim::FPVector2 MoveTowards(sim::FPVector2 current, sim::FPVector2 target, sim::FP maxStep) {
  const sim::FPVector2 delta = target - current;
  // Landing exactly on the target prevents overshoot and keeps a zero delta out of Normalized.
  if (sim::Length(delta) <= maxStep) return target;
  return current + sim::Normalized(delta) * maxStep;
}

void ReleaseDashAndTackle(const sim::Frame& f, InputData& input) {
  SetButton(f, input.Dash, false);
  SetButton(f, input.Tackle, false);
}

}  // namespace

void StartKickAction::Update(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  // Drawn before the null checks, so the frame's generator advances equally with or without a
  // Controller.
  const sim::FP timer = f.Random().Next(kKickTimerMin, kKickTimerMax);
  if (c.Controller == nullptr) return;
  InputData& input = c.Controller->Input;
  SetButton(f, input.Kick, true);
  ReleaseDashAndTackle(f, input);
  if (c.Bot != nullptr) c.Bot->TimeToKickTimer = timer;
  if (c.Transform != nullptr) input.KickDirection = FacingOf(*c.Transform);
}

void UpdateKickAction::Update(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  if (c.Controller == nullptr || c.Bot == nullptr) return;
  const sim::FPVector2 toGoal = GoalPoint(c, sim::fp::One) - c.PositionSelf;
  const sim::FPVector2 aim = sim::Normalized(sim::Rotate(toGoal, c.Bot->KickOffsetAngle * sim::fp::Deg2Rad));
  InputData& input = c.Controller->Input;
  // The step follows a straight line, so the vector can be shorter than 1 on the way. A reversed
  // aim is 2 away and takes about half a second.
  input.KickDirection = MoveTowards(input.KickDirection, aim, f.DeltaTime() * kAimTurnPerSecond);
}

void EndKickAction::Update(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  if (c.Controller == nullptr) return;
  SetButton(f, c.Controller->Input.Kick, false);
  c.Controller->Input.KickDirection = {};
}

void RandomizeKickOffsetAngle::VisitFields(sim::FieldVisitor& v) { v.Field("MaxOffsetAngle", MaxOffsetAngle); }

sim::FP KickOffset(sim::FP maxOffset, sim::FP theta) {
  // With maxOffset 10, theta = pi/3 gives 10 x (1 - 0.5) = 5, and -pi/3 gives -5.
  return maxOffset * sim::fp::Sign(theta) * (sim::fp::One - sim::FPMath::Cos(theta));
}

void RandomizeKickOffsetAngle::Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  const sim::FP m = MaxOffsetAngle.Resolve(f, e, c);
  // Drawn after MaxOffsetAngle resolves; swapping the two would change the results of a parameter
  // that draws random numbers itself.
  const sim::FP theta = f.Random().NextInclusive(-sim::fp::PiHalf, sim::fp::PiHalf);
  if (c.Bot != nullptr) c.Bot->KickOffsetAngle = KickOffset(m, theta);
}

void StartPassAction::Update(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  if (c.Controller == nullptr) return;
  InputData& input = c.Controller->Input;
  input.KickDirection = {};
  if (c.Character != nullptr && f.Exists(c.Character->Target)) {
    input.MoveDirection = sim::Normalized(PositionOf(f, c.Character->Target) - c.PositionSelf);
    SetButton(f, input.Kick, true);
  }
  ReleaseDashAndTackle(f, input);
}

}  // namespace ts::bot_nodes
