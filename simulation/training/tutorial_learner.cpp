/*
 * Plays the learner's part in a tutorial by turning the frame's state into one move per call. Next
 * gathers the positions and the ball's holder, then picks an action by the current step's goal:
 * steering, a timed kick, a tackle or dodge, a finished dialogue or an emote. The frame is read
 * and not changed. What must span several ticks is kept in the object, namely how long Kick has
 * been held, the button cooldowns, and what was already sent for the current sub-step, so Next
 * should be called once per tick, in order.
 */
#include "simulation/training/tutorial_learner.h"

#include "platform/sim/transform.h"
#include "simulation/state/components.h"
#include "simulation/wire/runtime_player.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// The goal the red team attacks, a little off its axis so that the aim
// stick counts (it needs both axes).
constexpr FPVector2 kGoal{FP::FromInt(40), FP::FromRaw(32768)};
// Tackles and dodges happen this close (3 units).
constexpr FP kReach = FP::FromInt(3);

// Ticks Kick is held for each kind of kick.
constexpr int32_t kShortKick = 12;
constexpr int32_t kFullKick = 90;

// What one call of Next knows about the scene. The pointers lead into the frame's components, so a
// View must not outlive that call.
struct View {
  const Training* training = nullptr;
  sim::EntityRef me, bot, ball;
  FPVector2 mine, botAt, ballAt;
  const Ball* b = nullptr;
  bool iHoldBall = false;
};

// Lifts const for the filter and singleton lookups used here; the callers must go on reading only,
// since the frame was handed over as const.
sim::Frame& Mutable(const sim::Frame& f) { return const_cast<sim::Frame&>(f); }

FPVector2 At(const sim::Frame& f, sim::EntityRef e) {
  const sim::Transform2D* t = f.TryGet<sim::Transform2D>(e);
  // An entity without a transform is taken to be at the origin, so a missing bot or ball still
  // gives the learner a direction to steer in.
  return t != nullptr ? t->position : FPVector2{};
}

// The active waypoint of the path; none without one.
std::optional<FPVector2> ActiveWaypoint(const sim::Frame& f) {
  for (auto [e, waypoint] : Mutable(f).Filter<Waypoint>())
    if (waypoint->state == EWaypointState::Active) return At(f, e);
  return std::nullopt;
}

// The nearest other character.
sim::EntityRef NearestOther(const sim::Frame& f, sim::EntityRef me) {
  // Stays None when nobody else is there. The comparison below is strict, so of two characters
  // equally far away the first one visited wins.
  sim::EntityRef best = sim::EntityRef::None();
  FP bestDistance = sim::fp::UseableMax;
  for (auto [e, character] : Mutable(f).Filter<Character>()) {
    if (e == me) continue;
    const FP d = sim::Distance(At(f, e), At(f, me));
    if (d < bestDistance) {
      bestDistance = d;
      best = e;
    }
  }
  return best;
}

void MoveTowards(Input& input, FPVector2 from, FPVector2 to) { input.SetMoveDirection(sim::Normalized(to - from)); }

}  // namespace

// Limits how often a button is pressed. With a rest of 30, a press is followed by 30 calls that
// return false whatever is wanted, and the next press can come on the call after those. The
// cooldown runs down by calls, not by time, so it stands still while a goal does not use this
// button.
bool TutorialLearner::Tap::Fire(bool wanted, int32_t rest) {
  if (cooldown > 0) {
    --cooldown;
    return false;
  }
  if (!wanted) return false;
  cooldown = rest;
  return true;
}

std::vector<uint8_t> TutorialLearner::Record() const {
  RuntimePlayer player;
  player.username = "Learner";
  player.preferredTeam = 0;
  WireResult<std::vector<uint8_t>> bytes = RuntimePlayer::ToByteArray(player, 256);
  // A record that cannot be written is returned as an empty vector.
  return bytes.ok() ? std::move(bytes.value) : std::vector<uint8_t>{};
}

LearnerMove TutorialLearner::Next(const sim::Frame& f) {
  LearnerMove move;
  move.input.Dash = sim::Button::FromDown(false);
  move.input.Kick = sim::Button::FromDown(false);
  const Training* training = Mutable(f).TryGetSingleton<Training>();
  // Before the learner's character is linked the move stays idle, with both buttons up.
  if (training == nullptr || !f.Exists(training->playerCharacterTraining)) return move;

  View v;
  v.training = training;
  v.me = training->playerCharacterTraining;
  v.bot = training->botTraining;
  if (const BallManager* balls = Mutable(f).TryGetSingleton<BallManager>()) v.ball = balls->ballEntity;
  v.b = f.TryGet<Ball>(v.ball);
  v.mine = At(f, v.me);
  v.botAt = At(f, v.bot);
  v.ballAt = At(f, v.ball);
  v.iHoldBall = v.b != nullptr && v.b->CurrentState == EBallState::Held && v.b->playerHeld == v.me;

  const TrainingStep& step = training->currentStep;
  // A new sub-step clears the flags too, not just a new step, so an Emote step of two sub-steps
  // gets two emotes.
  if (training->currentStepCount != stepSeen_ || step.currentSubStep != subStepSeen_) {
    stepSeen_ = training->currentStepCount;
    subStepSeen_ = step.currentSubStep;
    dialogueSent_ = false;
    emoteSent_ = false;
  }
  // Losing the ball ends the kick, so the next one is timed from zero.
  if (!v.iHoldBall) kickHeld_ = 0;

  // Holds Kick for `ticks` with the ball, aiming at `target`, then lets go.
  auto kickAt = [&](FPVector2 target, int32_t ticks) {
    MoveTowards(move.input, v.mine, target);
    move.input.SetKickDirection(sim::Normalized(target - v.mine));
    // For 12 ticks the count runs from 0 to 11 with Kick down, and the thirteenth call lets go.
    // While the ball is still held the count keeps rising, so Kick stays up.
    const bool down = kickHeld_ < ticks;
    move.input.Kick = sim::Button::FromDown(down);
    ++kickHeld_;
  };
  auto chaseBall = [&] { MoveTowards(move.input, v.mine, v.ballAt); };
  auto tackle = [&](sim::EntityRef target) {
    const FPVector2 there = At(f, target);
    MoveTowards(move.input, v.mine, there);
    // Fire is called even when the target is out of reach, so the cooldown also runs down during
    // the approach.
    move.input.Dash = sim::Button::FromDown(dash_.Fire(sim::Distance(there, v.mine) < kReach, 30));
  };

  switch (step.trainingGoal) {
    case ETrainingGoals::DialogueOnly:
      move.exhaustedDialogue = !dialogueSent_;
      dialogueSent_ = true;
      break;
    case ETrainingGoals::PathCompleted:
      if (const auto waypoint = ActiveWaypoint(f)) MoveTowards(move.input, v.mine, *waypoint);
      break;
    case ETrainingGoals::CharacterTackled:
      // The goal counts a tackle on whichever character, so the learner tackles the nearest one
      // instead of waiting to be hit.
      tackle(NearestOther(f, v.me));
      break;
    case ETrainingGoals::CharacterStoleBall:
      // Tackles the holder when someone else has the ball; a loose ball is simply chased.
      if (v.b != nullptr && v.b->CurrentState == EBallState::Held && v.b->playerHeld != v.me)
        tackle(v.b->playerHeld);
      else
        chaseBall();
      break;
    case ETrainingGoals::CharacterTapPass:
      if (v.iHoldBall) {
        MoveTowards(move.input, v.mine, v.botAt);
        // Kick goes down for one tick and is up for the next 20, a tap instead of a charged kick.
        // Without the ball the learner stands still here.
        move.input.Kick = sim::Button::FromDown(kickTap_.Fire(true, 20));
      }
      break;
    case ETrainingGoals::CharacterKick:
      v.iHoldBall ? kickAt(kGoal, kShortKick * 2) : chaseBall();
      break;
    case ETrainingGoals::CharacterPerfectKick:
      // Holds Kick far longer than the ordinary kick's 24 ticks, since a perfect kick needs a
      // charge above 0.95 when the goal is scored.
      v.iHoldBall ? kickAt(kGoal, kFullKick) : chaseBall();
      break;
    case ETrainingGoals::CharacterKnockbackWithBall:
      v.iHoldBall ? kickAt(v.botAt, kShortKick) : chaseBall();
      break;
    case ETrainingGoals::CharacterLob:
      v.iHoldBall ? kickAt(kGoal, kShortKick * 2) : chaseBall();
      break;
    case ETrainingGoals::CharacterDodge: {
      const Character* bot = f.TryGet<Character>(v.bot);
      // Reacts either to the bot's tackle state or to its being within reach, so a tackle begun
      // from further away is noticed too.
      const bool coming = bot != nullptr && (bot->CurrentState == ECharacterState::TackleBall ||
                                             sim::Distance(v.botAt, v.mine) < kReach);
      if (v.iHoldBall) move.input.Dash = sim::Button::FromDown(dash_.Fire(coming, 30));
      else chaseBall();
      break;
    }
    case ETrainingGoals::CharacterJump:
      chaseBall();
      break;
    case ETrainingGoals::CharacterStomp: {
      const sim::Transform2DVertical* height = f.TryGet<sim::Transform2DVertical>(v.me);
      const bool airborne = height != nullptr && height->position > FP{};
      // On the ground the learner makes for the ball; once in the air it steers towards the bot to
      // come down on it.
      MoveTowards(move.input, v.mine, airborne ? v.botAt : v.ballAt);
      break;
    }
    case ETrainingGoals::Emote:
      // Sent once per sub-step, because repeated commands on later ticks are held back until the
      // count or the step changes.
      if (!emoteSent_) move.emote = CommandShowEmote{0, v.me};
      emoteSent_ = true;
      break;
    default:
      break;
  }
  return move;
}

}  // namespace ts
