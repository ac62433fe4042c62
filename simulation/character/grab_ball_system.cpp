// GrabBallSystem: characters taking a loose or flying ball, and kicked balls
// knocking opponents away.
#include "simulation/character/grab_ball_system.h"

#include "platform/sim/fp_vector.h"
#include "simulation/character/character_contact.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::FP;

// The states in which a character can take a ball; TryGrabBall refuses every other state before it
// looks at distances.
bool MayTakeBall(ECharacterState s) {
  return s == ECharacterState::SeekBall || s == ECharacterState::TackleBall || s == ECharacterState::Sprinting ||
         s == ECharacterState::Exhausted;
}

// How near the ball must come, by state, place and air.
FP GrabRadius(const ASCharacter& a, const Character& c, FP verticalPosition) {
  // Tackling overrides both place and air, so this test has to come first.
  if (c.CurrentState == ECharacterState::TackleBall) return a.GrabBallRadiusTackling;
  // A height of exactly zero counts as ground; the smallest step above it selects the air radii.
  if (verticalPosition <= sim::fp::Zero) return c.InGoalArea ? a.RadiusInGoalArea : a.GrabBallRadius;
  return c.InGoalArea ? a.RadiusAirInGoalArea : a.GrabBallRadiusInAir;
}

}  // namespace

// The records point straight into the components, so what one attempt changes, such as the ball's
// velocity after a knockback, is what the next character is tested against. The break leaves only
// the character loop; the next ball starts again with the first character.
void GrabBallSystem::Update(sim::Frame& f) {
  for (auto [be, ball, bt, bv, collider, bvel] :
       f.Filter<Ball, sim::Transform2D, sim::Transform2DVertical, sim::PhysicsCollider2D, Velocity>()) {
    const BallRecord b{be, ball, bt, bv, collider, bvel};
    for (auto [ce, character, ct, cv, cvel] :
         f.Filter<Character, sim::Transform2D, sim::Transform2DVertical, Velocity>())
      if (TryGrabBall(f, CharacterRecord{ce, character, ct, cv, cvel}, b)) break;
  }
}

// Tests run from state to distance to height, and nothing is changed until all have passed. A
// false result therefore means either no contact or a knockback that has already turned the ball;
// in both cases Update goes on to the next character.
bool GrabBallSystem::TryGrabBall(sim::Frame& f, const CharacterRecord& c, const BallRecord& b) {
  const Character& ch = *c.character;
  // Right after a kick the kicker cannot take the ball back.
  if (!MayTakeBall(ch.CurrentState) || f.Exists(ch.Ball) || ch.BallInteractionCooldown > sim::fp::Zero) return false;
  const EBallState state = b.ball->CurrentState;
  if (state == EBallState::Held || state == EBallState::Inactive) return false;
  const FP ownHeight = c.vertical->position;
  // A ball lying on the ground is refused to an airborne character even where the height ranges
  // below would overlap.
  if (b.vertical->position == sim::fp::Zero && ownHeight != sim::fp::Zero) return false;

  const ASCharacter& tuning = CharacterTuning(f, c.entity);
  // Radii add up: 1 for the character and 0.5 for the ball give a reach of 1.5. Comparing squares
  // avoids a root, and a ball exactly at the reach still counts.
  const FP reach = GrabRadius(tuning, ch, ownHeight) + b.collider->radius;
  if (sim::SqrLength(c.transform->position - b.transform->position) > reach * reach) return false;
  // dv is the ball's base measured from the character's feet. With a ball 1 high and a character
  // 1.8 high, everything from -1 to 1.8 touches, both ends included.
  const FP dv = b.vertical->position - ownHeight;
  if (dv < -b.vertical->height || dv > c.vertical->height) return false;

  // An opponent's kick knocks the character away, unless it is early in a
  // tackle; a team-mate's kick is caught.
  const bool earlyTackle = ch.CurrentState == ECharacterState::TackleBall && ch.Timer <= tuning.TackleTime * 2;
  const sim::EntityRef kicker = b.ball->lastPlayerHeld;
  // The kicker must still exist as a character before the teams are compared; without one, a
  // kicked ball is simply caught.
  if (state == EBallState::Kick && !earlyTackle && f.Has<Character>(kicker) &&
      !TurfstormHelper::AreInSameTeam(f, kicker, c.entity)) {
    // Copied before the ball is turned, since both the push and the bounce are worked out from the
    // incoming velocity.
    const sim::FPVector2 flight = b.velocity->horizontalVelocity();
    const FP duration = tuning.KnockbackedTime * sim::fp::Lerp(tuning.MinKickStrengthKnockbackTimeMultiplier,
                                                               tuning.MaxKickStrengthKnockbackTimeMultiplier,
                                                               b.ball->KickCharge);
    signals::KnockbackPlayer(f, b.entity, c.entity, sim::Normalized(flight) * tuning.knockbackBallEnnemy, duration,
                             tuning.KnockbackedFriction, false);
    b.velocity->setHorizontalVelocity(-(flight * tuning.PlayerBallBounceBackFactor));
    b.ball->playerTarget = sim::EntityRef::None();
    return false;
  }
  GrabBall(f, c, b);
  return true;
}

void GrabBallSystem::GrabBall(sim::Frame& f, const CharacterRecord& c, const BallRecord& b) {
  // The badge goes out before the change of owner, and the tests compare the signals in that
  // order.
  if (b.ball->ShotOnGoal) signals::AwardBadge(f, c.entity, EBadges::Save);
  signals::OnBallChangeOwner(f, b.entity, b.ball->playerHeld, c.entity);
  // Protects the new carrier until it has spent HoldBallBufferTime in HoldBall.
  if (c.vertical->position == sim::fp::Zero) {
    c.character->IsDodgeBufferActive = true;
    events::DodgeBufferActivated(f, c.entity);
  }
}

}  // namespace ts
