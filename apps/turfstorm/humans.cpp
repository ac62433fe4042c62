#include "apps/turfstorm/humans.h"

#include <array>

#include "platform/sim/frame_random.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/transform.h"
#include "simulation/state/components.h"
#include "simulation/wire/runtime_player.h"
#include "simulation/match/turfstorm_helper.h"

namespace runner {
namespace {

constexpr int32_t kBlockTicks = 30;  // one move of the generated script

ts::Input Nothing() {
  ts::Input in;
  in.Dash = sim::Button::FromDown(false);
  in.Kick = sim::Button::FromDown(false);
  return in;
}

using sim::FP;
using sim::FPVector2;

// A played kick is held from the start of a beat for its charge: a new
// press can only come with the next beat, after a release.
constexpr int32_t kBeatTicks = 48;
// A tackle: Dash down this many ticks of every kTackleTicks, well inside
// the 12 ticks after which a held Dash sprints instead.
constexpr int32_t kTackleTicks = 16;
constexpr int32_t kTapTicks = 4;
constexpr FP kTackleReach = FP::FromRaw(3 * 65536 + 32768);  // 3.5 units
constexpr FP kSprintFrom = FP::FromInt(9);  // units away
constexpr FP kSprintStamina = FP::FromRaw(19661);  // 0.3: keeps clear of exhaustion
constexpr FP kArrived = FP::FromRaw(98304);  // 1.5 units
constexpr FP kThrowReach = FP::FromInt(8);
constexpr FP kClearOfBall = FP::FromInt(6);  // a press of Kick as the ball comes would kick it
constexpr int32_t kThrowPhase = kBeatTicks / 2;

FPVector2 At(const sim::Frame& f, sim::EntityRef e) {
  const sim::Transform2D* t = f.TryGet<sim::Transform2D>(e);
  return t != nullptr ? t->position : FPVector2{};
}

FPVector2 VelocityOf(const sim::Frame& f, sim::EntityRef e) {
  const ts::Velocity* v = f.TryGet<ts::Velocity>(e);
  return v != nullptr ? v->horizontalVelocity() : FPVector2{};
}

// Where a thing seen kReactionTicks ago is now, running on as it ran.
FPVector2 Now(FPVector2 at, FPVector2 velocity) {
  return at + velocity * (FP::FromInt(Humans::kReactionTicks) / FP::FromInt(60));
}

// The aim stick counts only with both axes set.
FPVector2 Aim(FPVector2 v) {
  FPVector2 d = sim::Normalized(v);
  if (d.x == sim::fp::Zero || d.y == sim::fp::Zero) d = sim::Rotate(d, FP::FromRaw(3277));  // 0.05 rad
  return d;
}

}  // namespace

Scene Scene::Of(const sim::Frame& frame) {
  sim::Frame& f = const_cast<sim::Frame&>(frame);  // Filter reads through a mutable frame
  Scene s;
  s.tick = f.Tick();
  for (int32_t team = 0; team < 2; ++team)
    s.attackedGoal[static_cast<size_t>(team)] = {ts::TurfstormHelper::GetTeamAttackDirection(team) * FP::FromInt(42), sim::fp::Zero};
  for (auto [e, goal, at] : f.Filter<ts::Goal, sim::Transform2D>())
    if (goal->scoringTeam == 0 || goal->scoringTeam == 1) s.attackedGoal[static_cast<size_t>(goal->scoringTeam)] = at->position;

  sim::EntityRef holder = sim::EntityRef::None();
  if (const ts::BallManager* balls = f.TryGetSingleton<ts::BallManager>()) {
    if (const ts::Ball* ball = f.TryGet<ts::Ball>(balls->ballEntity)) {
      s.ball = At(f, balls->ballEntity);
      s.ballVelocity = VelocityOf(f, balls->ballEntity);
      s.ballInPlay = ball->CurrentState != ts::EBallState::Inactive;
      if (ball->CurrentState == ts::EBallState::Held) holder = ball->playerHeld;
    }
  }
  for (auto [e, character, link] : f.Filter<ts::Character, ts::TeamLink>()) {
    if (s.count == static_cast<int32_t>(s.players.size())) break;
    Player& p = s.players[static_cast<size_t>(s.count)];
    const ts::PlayerLink* player = f.TryGet<ts::PlayerLink>(e);
    p.slot = player != nullptr ? player->Player : -1;
    p.team = link->team;
    p.at = At(f, e);
    p.velocity = VelocityOf(f, e);
    p.state = character->CurrentState;
    p.stamina = character->Stamina;
    if (e == holder) s.holder = s.count;
    ++s.count;
  }
  return s;
}

void Sight::See(const sim::Frame& verified) {
  const int32_t tick = verified.Tick();
  if (tick >= 0) scenes_[static_cast<size_t>(tick % kKeptTicks)] = Scene::Of(verified);
}

const Scene* Sight::At(int32_t tick) const {
  if (tick < 0) return nullptr;
  const Scene& s = scenes_[static_cast<size_t>(tick % kKeptTicks)];
  return s.tick == tick ? &s : nullptr;
}

std::optional<ts::Input> PlayedInput(int32_t seed, int32_t slot, int32_t tick, const Scene& seen) {
  int32_t mine = -1;
  for (int32_t i = 0; i < seen.count; ++i)
    if (seen.players[static_cast<size_t>(i)].slot == slot) mine = i;
  if (mine < 0 || !seen.ballInPlay) return std::nullopt;
  ts::Input in = Nothing();
  const Scene::Player& me = seen.players[static_cast<size_t>(mine)];
  const auto player = [&](int32_t i) -> const Scene::Player& { return seen.players[static_cast<size_t>(i)]; };

  // Each slot keeps its own beat; the beat's draws vary the play.
  const int32_t beatTick = tick + slot * 7;
  const int32_t phase = beatTick % kBeatTicks;
  // Bit 7 keeps these draws apart from the blind script's (slots stay below 8).
  sim::FrameRandom random = sim::FrameRandom::FromSeed(
      static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 8 | static_cast<uint64_t>(slot) | 0x80u,
      static_cast<uint64_t>(beatTick / kBeatTicks));
  const FP attack = ts::TurfstormHelper::GetTeamAttackDirection(me.team);
  const FPVector2 ownGoal = seen.attackedGoal[static_cast<size_t>(1 - me.team)];
  const FPVector2 goal = seen.attackedGoal[static_cast<size_t>(me.team)] +
                         FPVector2{sim::fp::Zero, random.NextInclusive(FP::FromInt(-2), FP::FromInt(2))};
  const FP weave = random.NextInclusive(FP::FromRaw(-16384), FP::FromRaw(16384));  // 0.25 rad
  const FPVector2 myAt = Now(me.at, me.velocity);
  const auto runTo = [&](FPVector2 to) {
    if (sim::Distance(to, myAt) > kArrived) in.SetMoveDirection(sim::Rotate(sim::Normalized(to - myAt), weave));
  };
  const auto sprintTo = [&](FPVector2 to) {
    runTo(to);
    in.Dash = sim::Button::FromDown(sim::Distance(to, myAt) > kSprintFrom && me.stamina > kSprintStamina);
  };

  if (seen.holder == mine) {
    // A mate nearer the goal by a few units takes a pass now and then.
    int32_t mate = -1;
    for (int32_t i = 0; i < seen.count; ++i) {
      if (i == mine || player(i).team != me.team) continue;
      if ((player(i).at.x - me.at.x) * attack < FP::FromInt(4)) continue;
      if (mate < 0 || sim::Distance(player(i).at, me.at) < sim::Distance(player(mate).at, me.at)) mate = i;
    }
    const bool pass = mate >= 0 && random.Next(0, 100) < 30;
    const FP range = random.NextInclusive(FP::FromInt(14), FP::FromInt(26));
    int32_t charge = 0;
    FPVector2 target = goal;
    if (pass) {
      target = Now(player(mate).at, player(mate).velocity);
      charge = random.NextInclusive(6, 14);
    } else if (sim::Distance(goal, myAt) < range) {
      charge = random.NextInclusive(18, 40);
    }
    runTo(target);
    if (charge > 0) {
      in.SetMoveDirection(sim::Normalized(target - myAt));
      in.SetKickDirection(Aim(target - myAt));
      in.Kick = sim::Button::FromDown(phase < charge);
    }
    return in;
  }

  // Off the ball: the nearest of the team goes for it, the others support
  // ahead of it or cover the own goal.
  const FPVector2 ball = seen.holder >= 0 ? Now(player(seen.holder).at, player(seen.holder).velocity)
                                          : Now(seen.ball, seen.ballVelocity);
  const FP myDistance = sim::Distance(seen.ball, me.at);
  int32_t nearer = 0;
  for (int32_t i = 0; i < seen.count; ++i)
    if (i != mine && player(i).team == me.team && sim::Distance(seen.ball, player(i).at) < myDistance) ++nearer;
  const bool rivalHolds = seen.holder >= 0 && player(seen.holder).team != me.team;
  const bool mateHolds = seen.holder >= 0 && !rivalHolds;

  // Away from the ball, a short press of Kick at a rival close by: nothing
  // in an ordinary match, the first ability in a developer match.
  int32_t rival = -1;
  for (int32_t i = 0; i < seen.count; ++i)
    if (player(i).team != me.team && sim::Distance(player(i).at, me.at) < kThrowReach &&
        (rival < 0 || sim::Distance(player(i).at, me.at) < sim::Distance(player(rival).at, me.at)))
      rival = i;
  if (rival >= 0 && myDistance > kClearOfBall && phase >= kThrowPhase && phase < kThrowPhase + kTapTicks) {
    in.SetKickDirection(Aim(Now(player(rival).at, player(rival).velocity) - myAt));
    in.Kick = sim::Button::FromDown(true);
  }

  if (!mateHolds && nearer == 0) {
    sprintTo(ball);
    if (rivalHolds && sim::Distance(ball, myAt) < kTackleReach) {
      in.SetMoveDirection(sim::Normalized(ball - myAt));
      in.Dash = sim::Button::FromDown((tick + slot) % kTackleTicks < kTapTicks);
    }
  } else if (mateHolds || nearer == 1) {
    const FP side = slot % 4 < 2 ? FP::FromInt(8) : FP::FromInt(-8);
    const FP ahead = random.NextInclusive(FP::FromInt(6), FP::FromInt(14));
    FPVector2 spot = ball + FPVector2{attack * ahead, side};
    spot.y = sim::fp::Clamp(spot.y, FP::FromInt(-30), FP::FromInt(30));
    spot.x = sim::fp::Clamp(spot.x, FP::FromInt(-38), FP::FromInt(38));
    runTo(spot);
  } else {
    // Between the ball and the own goal, a third of the way back.
    sprintTo(ball + (ownGoal - ball) * FP::FromRaw(21845));
  }
  return in;
}

ts::Input GeneratedInput(int32_t seed, int32_t slot, int32_t team, int32_t tick) {
  const int32_t block = tick / kBlockTicks;
  const int32_t phase = tick % kBlockTicks;
  sim::FrameRandom random = sim::FrameRandom::FromSeed(
      static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 8 | static_cast<uint64_t>(slot),
      static_cast<uint64_t>(block));
  const sim::FPVector2 attack{team == 0 ? sim::fp::One : -sim::fp::One, sim::fp::Zero};
  const auto towards = [&](sim::FPVector2 along, sim::FP spread) {
    return sim::Rotate(along, random.NextInclusive(-spread, spread));
  };

  ts::Input in = Nothing();
  const int32_t move = random.Next(0, 100);
  if (move < 30) {  // run
    in.SetMoveDirection(towards(attack, sim::FP::FromRaw(78643)));  // 1.2 rad either way
  } else if (move < 50) {  // sprint
    in.SetMoveDirection(towards(attack, sim::FP::FromRaw(78643)));
    in.Dash = sim::Button::FromDown(true);
  } else if (move < 62) {  // a tap of Dash: a tackle
    in.SetMoveDirection(towards(attack, sim::FP::FromRaw(98304)));  // 1.5 rad
    in.Dash = sim::Button::FromDown(phase < 5);
  } else if (move < 82) {  // aim at the goal, then let the kick go
    in.SetMoveDirection(towards(attack, sim::FP::FromRaw(39321)));  // 0.6 rad
    if (phase < 20) {
      in.SetKickDirection(towards(attack, sim::FP::FromRaw(19660)));  // 0.3 rad
      in.Kick = sim::Button::FromDown(true);
    }
  } else if (move < 94) {  // back to defend
    in.SetMoveDirection(towards(-attack, sim::FP::FromRaw(65536)));
  }
  return in;
}

Humans::Humans(int32_t seed, int32_t count, std::optional<InputScript> script, bool privateMatch)
    : seed_(seed), privateMatch_(privateMatch), script_(std::move(script)) {
  for (int32_t slot = 0; slot < count && slot < 8; ++slot) slots_ |= static_cast<uint8_t>(1u << slot);
  if (script_) slots_ |= script_->Slots();
}

int32_t Humans::Host() const {
  for (int32_t slot = 0; slot < 8; ++slot)
    if (IsHuman(slot)) return slot;
  return -1;
}

std::string Humans::Name(int32_t slot) { return "Player " + std::to_string(slot + 1); }

ts::Input Humans::InputAt(int32_t slot, int32_t tick, const Sight* sight) const {
  if (!IsHuman(slot) || tick < kJoinTick) return Nothing();
  if (script_ && (script_->Slots() >> slot & 1) != 0) return script_->InputAt(slot, tick);
  if (const Scene* seen = sight != nullptr ? sight->At(tick - kReactionTicks) : nullptr)
    if (std::optional<ts::Input> played = PlayedInput(seed_, slot, tick, *seen)) return *played;
  return GeneratedInput(seed_, slot, Team(slot), tick);
}

std::vector<uint8_t> Humans::WireAt(int32_t slot, int32_t tick, const Sight* sight) const {
  std::array<uint8_t, ts::Input::kWireBytes> wire{};
  ts::EncodeInputWire(InputAt(slot, tick, sight), wire);
  return {wire.begin(), wire.end()};
}

std::vector<uint8_t> Humans::RecordAt(int32_t slot, int32_t tick) const {
  if (!IsHuman(slot) || tick != kJoinTick) return {};
  ts::RuntimePlayer player;
  player.username = Name(slot);
  player.preferredTeam = Team(slot);
  ts::WireResult<std::vector<uint8_t>> bytes = ts::RuntimePlayer::ToByteArray(player, 256);
  return bytes.ok() ? std::move(bytes.value) : std::vector<uint8_t>{};
}

std::optional<LobbyCommand> Humans::CommandAt(int32_t slot, int32_t tick) const {
  if (!privateMatch_ || !IsHuman(slot)) return std::nullopt;
  if (tick == kJoinTick + 1) return ts::CommandRequestATeam{slot, Team(slot)};
  if (tick == kJoinTick + 2 && slot == Host()) return ts::CommandRestartMatch{};
  return std::nullopt;
}

}  // namespace runner
