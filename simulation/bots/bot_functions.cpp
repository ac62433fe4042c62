/*
 * Answers questions about the ball, the bot and its two mates. The possession queries need the
 * frame: DoesTeamHaveBall looks up the current holder and hands it to IsHolder, and a missing Ball
 * component counts as no holder. The position queries work from the context alone.
 */
#include "simulation/bots/bot_functions.h"

#include "platform/sim/fp_vector.h"
#include "simulation/state/components.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts::BotFunctions {

bool AmIClosestToTheBall(const AIContext& c) {
  // Squared lengths sort in the same order as lengths, so no square root is needed.
  const sim::FP self = sim::SqrLength(c.PositionSelf - c.PositionBall);
  return self < sim::SqrLength(c.PositionMateA - c.PositionBall) &&
         self < sim::SqrLength(c.PositionMateB - c.PositionBall);
}

bool IsTheBallBehindOurTeam(const AIContext& c) {
  const sim::FP d = c.AttackDirection;
  // Multiplying by the attack direction makes "further back" the smaller number for both sides:
  // with d = -1, mates at x = 10 and 12 become -10 and -12, and the minimum picks 12.
  const sim::FP rearmost = sim::fp::Min(d * c.PositionSelf.x, sim::fp::Min(d * c.PositionMateA.x, d * c.PositionMateB.x));
  return d * c.PositionBall.x < rearmost;
}

bool IsHolder(const sim::Frame& f, sim::EntityRef bot, sim::EntityRef holder, ETeamComparison team) {
  const bool held = f.Exists(holder);
  switch (team) {
    case ETeamComparison::Neither: return !held;
    case ETeamComparison::Friendly: return held && TurfstormHelper::AreInSameTeam(f, holder, bot);
    case ETeamComparison::Enemy: return held && !TurfstormHelper::AreInSameTeam(f, holder, bot);
    case ETeamComparison::Both: return false;
  }
  return false;
}

bool DoesTeamHaveBall(const sim::Frame& f, sim::EntityRef bot, const AIContext& c, ETeamComparison team) {
  const Ball* ball = f.TryGet<Ball>(c.BallEntity);
  return IsHolder(f, bot, ball != nullptr ? ball->playerHeld : sim::EntityRef{}, team);
}

bool CheckBallTacticalPosition(const AIContext& c, sim::FP reference, EValueComparison comparison) {
  return Compare(TacticalPosition(c, c.PositionBall.x), comparison, reference);
}

sim::FP GetDistanceToBall(const AIContext& c, ETeamMate teamMate) {
  switch (teamMate) {
    case ETeamMate::Self: return sim::Distance(c.PositionSelf, c.PositionBall);
    case ETeamMate::A: return sim::Distance(c.PositionMateA, c.PositionBall);
    case ETeamMate::B: return sim::Distance(c.PositionMateB, c.PositionBall);
  }
  return sim::FP::FromInt(100);
}

}  // namespace ts::BotFunctions
