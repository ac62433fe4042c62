/*
 * Steers a bot that chases or carries the ball by writing Bot.TargetLocation, and for the chase
 * also the Dash and Tackle buttons. Each Update works from the AIContext built for that tick, and
 * what lasts between ticks lives in the Bot component (TackleReactionTimer, ShouldPassTimer), not
 * in the nodes, whose Update is const. AttackBallAction picks one branch to set target and timer,
 * then stores both at the end; DribbleAction adds up independent pushes around the bot's own
 * position.
 */
#include "simulation/bots/ball_actions.h"

#include "platform/sim/transform.h"
#include "simulation/bots/selectors.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts::bot_nodes {
namespace {

constexpr sim::FP kGoalAreaTackleTime = sim::FP::FromRaw(16384);  // 0.25 s
constexpr int32_t kSprintPoints = 50;
// Floor for the squared distance that divides the push round an enemy. It matches a real distance
// of about 0.1, and without it an enemy on the same spot would mean dividing by zero.
constexpr sim::FP kLowestEnemyDistance = sim::FP::FromRaw(655);   // 0.01, squared
constexpr sim::FP kAroundEnemyAngle = sim::FP::FromRaw(154415);   // 3 pi / 4
// Limits the factor, not the push itself: the factor multiplies a vector as long as the distance
// to the goal point, so at 40 units away the push can reach 100 x 40 = 4000.
constexpr sim::FP kMostAroundEnemy = sim::FP::FromInt(100);
constexpr sim::FP kSideLineY = sim::FP::FromInt(20);
constexpr int32_t kGoalAimLow = -3;
constexpr int32_t kGoalAimHigh = 3;

// Limits x only; y passes through unchanged, so a target may still lie beyond a side line.
sim::FPVector2 OnPitch(const AIContext& c, sim::FPVector2 p) { return {ClampToField(c, p.x, c.GoalPointX), p.y}; }

// The limit is inclusive: a distance exactly equal to reach counts as near.
bool WithinReach(sim::FPVector2 a, sim::FPVector2 b, sim::FP reach) { return sim::Distance(a, b) <= reach; }

// Only enemies that exist and stand somewhere: an empty slot is never near.
bool EnemyWithinReach(const sim::Frame& f, const AIContext& c, sim::FP reach) {
  for (const sim::EntityRef enemy : {c.EnnemyEntityA, c.EnnemyEntityB, c.EnnemyEntityC}) {
    const auto* at = f.TryGet<sim::Transform2D>(enemy);
    if (at != nullptr && WithinReach(at->position, c.PositionSelf, reach)) return true;
  }
  return false;
}

}  // namespace

void AttackBallAction::VisitFields(sim::FieldVisitor& v) {
  v.Field("TackleTime", TackleTime);
  v.Field("PredictiveWeight", PredictiveWeight);
  v.Field("PredictiveWeightBallInNeutral", PredictiveWeightBallInNeutral);
  v.Field("TackleDistance", TackleDistance);
}

void AttackBallAction::Validate(sim::AssetValidation& check) const {
  GameAction::Validate(check);
  // An unset parameter leaves here, so neither of the source and default messages below is added
  // for it.
  if (!TackleTime.set) return;
  if (TackleTime.param.source != bots::ParamSource::Config)
    check.Fail("TackleTime", "must name a configuration key: {\"source\": \"Config\", \"key\": ...}");
  else if (TackleTime.param.value != sim::fp::Zero)
    check.Fail("TackleTime", "takes no default: a configuration set without the key reads 0");
}

void AttackBallAction::Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  const Ball* ball = BallOf(f, c);
  if (c.Bot == nullptr || c.Controller == nullptr || ball == nullptr) return;
  Bot& bot = *c.Bot;
  InputData& input = c.Controller->Input;
  const sim::FP tick = f.DeltaTime();
  const bool drained = bot.Drained;
  // A drained bot's count never carries over, so after any tick it holds at most that one tick. At
  // 1092 raw per tick it therefore stays below the 16384 raw that a goal area tackle needs.
  sim::FP timer = drained ? sim::fp::Zero : bot.TackleReactionTimer;

  const sim::FPVector2 at = c.PositionBall;
  const sim::FPVector2 velocity = BallVelocity(f, c);
  const bool held = f.Exists(ball->playerHeld);
  const sim::FP weight = held ? PredictiveWeight : PredictiveWeightBallInNeutral;
  // With the ball at (39, 0), velocity (4, 2) and weight 0.5 the raw prediction is (41, 1), which
  // the clamp turns into (40, 1) on a pitch whose goal is at x = 40.
  const sim::FPVector2 predicted = OnPitch(c, at + velocity * weight);
  const bool ballInReach = WithinReach(at, c.PositionSelf, TackleDistance);

  sim::FPVector2 target;
  // Tested before drained, so the goal area rules apply to fresh and drained bots alike.
  if (c.Character != nullptr && c.Character->InGoalArea) {
    target = OnPitch(c, at);
    if (bot.ActionPoints > kSprintPoints && EnemyWithinReach(f, c, TackleDistance)) SetButton(f, input.Dash, true);
    const auto* vertical = f.TryGet<sim::Transform2DVertical>(c.BallEntity);
    // A ball without a vertical component counts as lying on the ground.
    const bool onGround = vertical == nullptr || vertical->position == sim::fp::Zero;
    if (!ballInReach || !onGround) {
      timer = sim::fp::Zero;
    } else {
      timer += tick;
      if (timer > kGoalAreaTackleTime) {
        SetButton(f, input.Tackle, true);
        timer = sim::fp::Zero;
      }
    }
  } else if (!drained) {
    target = predicted;
    if (!ballInReach) {
      timer = sim::fp::Zero;
    } else {
      timer += tick;
      const sim::FP tackleTime = c.Config<sim::FP>(TackleTime.param.key, sim::fp::Zero);
      // While a team mate was the last holder the timer goes on counting without a reset, so the
      // tackle can come at once when that changes and the ball is still in reach.
      if (timer * 2 > tackleTime && !TurfstormHelper::AreInSameTeam(f, ball->lastPlayerHeld, e)) {
        SetButton(f, input.Tackle, true);
        timer = sim::fp::Zero;
      }
    }
  } else if (held) {
    const sim::FPVector2 ownGoal = GoalPoint(c, -sim::fp::One);
    // Example: ball at (10, 0), own goal at (-40, 0) and TackleDistance 2 give (8, 0).
    target = OnPitch(c, at + sim::Normalized(ownGoal - at) * TackleDistance);
    if (bot.ActionPoints > kSprintPoints) SetButton(f, input.Dash, true);
  } else {
    target = predicted;
  }
  bot.TackleReactionTimer = timer;
  bot.TargetLocation = target;
}

void DribbleAction::VisitFields(sim::FieldVisitor& v) {
  v.Field("goalStrength", goalStrength);
  v.Field("dribbleStrength", dribbleStrength);
  v.Field("enemyAvoidance", enemyAvoidance);
  v.Field("wallStrength", wallStrength);
  v.Field("pushFromCenterStrength", pushFromCenterStrength);
}

void DribbleAction::Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  // Drawn before the null check, so the frame's generator advances by one draw per update even
  // without a Bot. Moving it would shift the later draws.
  const int32_t aimY = f.Random().Next(kGoalAimLow, kGoalAimHigh);
  if (c.Bot == nullptr) return;
  const sim::FPVector2 self = c.PositionSelf;
  const sim::FPVector2 goal = GoalPoint(c, sim::fp::One, sim::FP::FromInt(aimY));
  const sim::FPVector2 toGoal = goal - self;
  const sim::FPVector2 toGoalUnit = sim::Normalized(toGoal);
  // Deliberately keeps the length of toGoal; the unit version below serves only to find the
  // enemy's side.
  const sim::FPVector2 around = sim::Rotate(toGoal, kAroundEnemyAngle);
  const sim::FPVector2 aroundUnit = sim::Normalized(around);

  sim::FPVector2 steer = toGoalUnit * goalStrength;
  // Characters without a position cannot be steered round.
  for (auto [other, character, place] : f.Filter<Character, sim::Transform2D>()) {
    (void)character;
    // This also skips the bot itself, which counts as its own team mate.
    if (TurfstormHelper::AreInSameTeam(f, other, e)) continue;
    const sim::FPVector2 d = place->position - self;
    const sim::FPVector2 dUnit = sim::Normalized(d);
    const sim::FP side = SignOrOne(sim::Dot(dUnit, aroundUnit));
    const sim::FP m = sim::fp::Max(kLowestEnemyDistance, sim::SqrLength(d));
    // The lower clamp means the push only ever goes along around, never against it. Example: an
    // enemy straight ahead at distance 2 with dribbleStrength 4 has side -1 and m = 4, so k = (1 +
    // 0.5) x 4 / 4 = 1.5.
    const sim::FP k = sim::fp::Clamp((sim::Dot(dUnit, toGoalUnit) + sim::fp::Half) * (-side * dribbleStrength / m),
                                     sim::fp::Zero, kMostAroundEnemy);
    // The second term ignores distance: a far enemy weighs as much as a near one.
    steer += around * k + dUnit * enemyAvoidance;
  }
  for (const sim::FP lineY : {kSideLineY, -kSideLineY}) {
    const sim::FPVector2 fromLine{sim::fp::Zero, self.y - (c.FieldCentre.y + lineY)};
    const sim::FP sq = sim::SqrLength(fromLine);
    // The zero test avoids a division by zero on the line itself. Closer than 1 unit the weight
    // stays at wallStrength; 2 units away with strength 8 it is 8 / 4 = 2.
    const sim::FP w = sq == sim::fp::Zero ? sim::fp::Zero : sim::fp::Clamp(wallStrength / sq, sim::fp::Zero, wallStrength);
    steer += sim::Normalized(fromLine) * w;
  }
  const sim::FP mateAY = c.PositionMateA.y - c.FieldCentre.y, mateBY = c.PositionMateB.y - c.FieldCentre.y;
  // Setting pushFromCenterStrength to 0 removes mate B's share only; mate A's y still counts in
  // full.
  const sim::FPVector2 centre{sim::fp::Zero, -(mateAY + pushFromCenterStrength * mateBY)};
  c.Bot->TargetLocation = self + steer + centre;

  const bool hasTarget = c.Character != nullptr && f.Exists(c.Character->Target);
  c.Bot->ShouldPassTimer = hasTarget ? c.Bot->ShouldPassTimer + f.DeltaTime() : sim::fp::Zero;
}

}  // namespace ts::bot_nodes
