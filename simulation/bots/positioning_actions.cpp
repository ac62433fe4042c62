/*
 * Picks a place for a bot to go to and stores it in Bot.TargetLocation. The nodes hold only
 * settings and Update is const, so they remember nothing between updates. AttackDirection mirrors
 * the x side, which lets both teams share one formula. Supporting and walking back draw from the
 * frame's random generator in a fixed order, and whatever is drawn after them depends on how many
 * draws they made.
 */
#include "simulation/bots/positioning_actions.h"

#include "platform/sim/transform.h"
#include "simulation/bots/selectors.h"
#include "simulation/match/spawn_system.h"

namespace ts::bot_nodes {
namespace {

// Measured from the field's centre: with a centre of (40, 18) a support target stays within x 3 to
// 77 and y 3 to 33.
constexpr sim::FP kSupportMaxX = sim::FP::FromInt(37);
constexpr sim::FP kSupportMaxY = sim::FP::FromInt(15);

// The unsigned angle, 0 to pi, from +x to the direction turned clockwise by 90 degrees.
sim::FP ClockwiseNormalAngle(sim::FPVector2 direction) {
  // For a unit direction only its y decides the result: +x and -x both give pi / 2, +y gives 0 and
  // -y gives pi.
  return sim::AngleRadians(sim::FPVector2::Right(), {direction.y, -direction.x});
}

}  // namespace

void DefendAction::VisitFields(sim::FieldVisitor& v) {
  v.Field("PredictiveWeight", PredictiveWeight);
  v.Field("DefendXPosition", DefendXPosition);
  v.Field("MaxDefenseWeight", MaxDefenseWeight);
  v.Field("DefendRadius", DefendRadius);
}

bool DefendAction::IsTargetPositionAvailable(const AIContext& c, sim::FPVector2 position) const {
  return sim::Distance(position, c.PositionMateA) >= DefendRadius &&
         sim::Distance(position, c.PositionMateB) >= DefendRadius;
}

void DefendAction::Update(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  if (c.Bot == nullptr) return;
  const sim::FPVector2 defend{ClampToField(c, c.FieldCentre.x - DefendXPosition * c.AttackDirection, DefendXPosition),
                              c.FieldCentre.y};
  const sim::FP p = sim::fp::Clamp(Personality(c, EPersonalityID::Protective), sim::fp::Zero, MaxDefenseWeight);
  const sim::FPVector2 predicted = c.PositionBall + BallVelocity(f, c) * PredictiveWeight;
  // With predicted (6, 1), defend (-40, 0) and p = 0.75: x = 6 - 0.75 x 46 = -28.5 and y = 1 -
  // 0.75 x 1 = 0.25.
  const sim::FPVector2 primary{ClampToField(c, predicted.x + p * (defend.x - predicted.x), c.GoalPointX),
                               predicted.y + p * (defend.y - predicted.y)};

  // The enemies that do not hold the ball, in slot order.
  sim::FPVector2 alt1, alt2;
  const Ball* ball = BallOf(f, c);
  const sim::EntityRef enemies[3] = {c.EnnemyEntityA, c.EnnemyEntityB, c.EnnemyEntityC};
  for (int holder = 0; holder < 3 && ball != nullptr; ++holder) {
    // Exists is needed as well: an empty enemy slot would otherwise match a ball that nobody
    // holds.
    if (!f.Exists(enemies[holder]) || enemies[holder] != ball->playerHeld) continue;
    const sim::EntityRef first = enemies[holder == 0 ? 1 : 0];
    const sim::EntityRef second = enemies[holder == 2 ? 1 : 2];
    const sim::FPVector2 q1 = PositionOf(f, first);
    const sim::FPVector2 q2 = PositionOf(f, second);
    alt1 = q1 + (defend - q1) * MaxDefenseWeight;
    alt2 = q2 + (defend - q2) * p;
    break;
  }

  // The last choice, alt2, is taken without a distance test, so a target is set in every case.
  if (IsTargetPositionAvailable(c, primary))
    c.Bot->TargetLocation = primary;
  else if (IsTargetPositionAvailable(c, alt1))
    c.Bot->TargetLocation = alt1;
  else
    c.Bot->TargetLocation = alt2;
}

void SupportAction::VisitFields(sim::FieldVisitor& v) {
  v.Field("RadiusInner", RadiusInner);
  v.Field("RadiusOuter", RadiusOuter);
}

void SupportAction::Update(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  if (c.Bot == nullptr) return;
  const Ball* ball = BallOf(f, c);
  const auto* holderAt = ball != nullptr ? f.TryGet<sim::Transform2D>(ball->lastPlayerHeld) : nullptr;
  const sim::FPVector2 anchor = holderAt != nullptr ? holderAt->position : c.PositionBall + BallVelocity(f, c);

  // Measured towards the enemy goal for either team, so the smallest value is the rearmost. The
  // comparison is strict: a bot level with a mate does not count as rearmost.
  const sim::FP selfX = TacticalPosition(c, c.PositionSelf.x);
  const bool rearmost =
      selfX < TacticalPosition(c, c.PositionMateA.x) && selfX < TacticalPosition(c, c.PositionMateB.x);
  // Drawn before the branch although the rearmost bot does not use it; moving it would change the
  // number of draws.
  const sim::FP r = f.Random().Next(RadiusInner, RadiusOuter);

  const sim::FP dir = c.AttackDirection;
  const sim::FPVector2 ownGoal = GoalPoint(c, -sim::fp::One);
  const sim::FPVector2 enemyGoal = GoalPoint(c, sim::fp::One);
  const sim::FPVector2 u = sim::Normalized(anchor - ownGoal);
  const sim::FPVector2 w = sim::Normalized(enemyGoal - anchor);
  const sim::FP protective = Personality(c, EPersonalityID::Protective);

  sim::FPVector2 target;
  if (rearmost) {
    target = anchor - u * (RadiusInner + RadiusOuter * protective);
  } else {
    // With the anchor at the field's centre both angles are pi / 2, straight across the field. The
    // sign of dir makes Protective turn the lower bound towards the bot's own goal: at 1, to 3 pi
    // / 4 for red and pi / 4 for blue.
    const sim::FP a1 = ClockwiseNormalAngle(u);
    const sim::FP a2 = ClockwiseNormalAngle(w);
    const sim::FP aggression = Personality(c, EPersonalityID::Aggression);
    // An inverted range gives its lower bound (and still one draw).
    const sim::FP angle = f.Random().Next(a1 + dir * protective * sim::fp::PiQuarter,
                                          a2 - dir * aggression * sim::fp::PiQuarter);
    const sim::FPVector2 v = sim::FromAngle(angle);
    sim::FP sy = SignOrOne(c.PositionSelf.y) * v.y;
    // Out of bounds on the bot's own side, the other side is tried: with the centre at y 0, an
    // anchor at y 10 and an offset of 8 give 18, so the target goes to 2.
    if (sim::fp::Abs(anchor.y + sy * r - c.FieldCentre.y) > kSupportMaxY) sy = -sy;
    // Neither side fits, as with an offset of 26 (36 or -16): the target stays level with the
    // anchor.
    if (sim::fp::Abs(anchor.y + sy * r - c.FieldCentre.y) > kSupportMaxY) sy = sim::fp::Zero;
    target = {anchor.x + v.x * r, anchor.y + sy * r};
  }
  c.Bot->TargetLocation = {
      sim::fp::Clamp(target.x, c.FieldCentre.x - kSupportMaxX, c.FieldCentre.x + kSupportMaxX),
      sim::fp::Clamp(target.y, c.FieldCentre.y - kSupportMaxY, c.FieldCentre.y + kSupportMaxY)};
}

void PostGoalAction::Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  const auto* link = f.TryGet<TeamLink>(e);
  if (c.Bot == nullptr || link == nullptr) return;
  sim::EntityRef point;
  if (!SpawnSystem::TryGetSpawnPoint(f, ESpawnPointType::Character, link->index + 3 * link->team, point)) return;
  // Separate statements fix which draw comes first. For blue, an along of 15 moves the target 15
  // towards -x.
  const int32_t along = f.Random().Next(-10, 20);
  const int32_t across = f.Random().Next(-10, 10);
  c.Bot->TargetLocation =
      PositionOf(f, point) + sim::FPVector2{c.AttackDirection * along, sim::FP::FromInt(across)};
}

}  // namespace ts::bot_nodes
