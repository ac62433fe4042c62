// A scripted run of the deeds that earn badges and move the meters: the
// same checksums twice, and the sync test re-simulates it without a
// difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/engine_signals.h"
#include "simulation/match/badge_match_test_fixture.h"
#include "simulation/events/signals.h"

namespace ts {
namespace {

using namespace sim::literals;

// Six characters (two of them linked), the ball and both goals; every tick
// one deed, chosen and shaped by the tick number alone, so that a
// re-simulated tick does the same.
struct Deeds {
  static void Init(sim::Frame& f) {
    // Indices 0 to 2 form team 0 and 3 to 5 team 1. The first of each team is linked, to player
    // slots 0 and 3; the other four are bots. Character 4 alone gets the slow tuning.
    for (int32_t i = 0; i < 6; ++i) {
      const sim::EntityRef e = test::AddCharacter(f, i / 3, i % 3 == 0 ? i : test::kBot,
                                                  sim::AssetRefFromPath(i == 4 ? "onfire/slow" : "onfire/quick"));
      // The meters start apart, at 0, 15, 30, 45, 60 and 75.
      f.Get<OnFire>(e).Charge = sim::FP::FromInt(15 * i);
    }
    test::AddBall(f);
    test::AddGoal(f, test::kRed);
    test::AddGoal(f, test::kBlue);
    test::TheGame(f).state = EGameState::RoundRunning;
  }

  // Runs as the bench's standing rules, so it needs no per-tick script. It keeps nothing between
  // ticks outside the frame, since a value held elsewhere would not be rolled back with it.
  static void Update(sim::Frame& f) {
    const int32_t n = f.Tick();
    // The array has room for exactly the six characters that Init creates; a seventh would be
    // written past its end.
    std::array<sim::EntityRef, 6> c{};
    int32_t count = 0;
    for (auto [e, character] : f.Filter<Character>()) c[static_cast<size_t>(count++)] = e;
    const sim::EntityRef a = c[static_cast<size_t>(n % 6)];
    // The two indices never meet, because n and 5n + 1 cannot be equal modulo 6. Tick 2 pairs 2
    // with 5, from opposite teams; tick 3 pairs 3 with 4, from the same team.
    const sim::EntityRef b = c[static_cast<size_t>((n * 5 + 1) % 6)];
    // Dereferencing begin() needs a ball to exist; Init adds one and no deed removes it.
    auto [ballEntity, ball] = *f.Filter<Ball>().begin();
    const bool odd = (n & 1) != 0;
    f.Get<sim::Transform2D>(a).rotation = sim::FP::FromRaw(int64_t{n} * 40503);

    switch (n % 8) {
      case 0:
        signals::AwardBadge(f, a, static_cast<EBadges>(n % 16));
        break;
      case 1: {
        // The target's fields are written before the signals, so that the responses see this
        // tick's values.
        Character& target = f.Get<Character>(b);
        target.CurrentState = static_cast<ECharacterState>(n % 10);
        target.IsDodgeBufferActive = (n % 3) == 0;
        target.InEnemyGoalArea = (n % 5) == 0;
        target.Ball = odd ? ballEntity : sim::EntityRef::None();
        signals::GotTackledResponse(f, a, b, sim::FPVector2{-1_fp, sim::FP{}});
        signals::CharacterGotTackled(f, b, odd);
        break;
      }
      case 2:
        signals::GotStompedResponse(f, b, a);
        signals::DidStompResponse(f, a);
        break;
      case 3:
        ball->lastPlayerHeld = odd ? a : sim::EntityRef::None();
        signals::KnockbackPlayer(f, (n % 3) == 0 ? ballEntity : a, b, sim::FPVector2{}, 1_fp, 1_fp, false);
        break;
      case 4:
      case 5:
        ball->lastPlayerHeld = a;
        ball->playerTarget = (n % 3) == 0 ? b : a;
        // The remainder keeps the raw timer below 196608: tick 204 gives 203388, which wraps to
        // 6780.
        ball->Timer = sim::FP::FromRaw(int64_t{n} * 997 % (3 << 16));
        // n % 4 is 0 in case 4 and 1 in case 5, so the raw height is 654 or 655.
        ball->InitialKickVerticalPosition = sim::FP::FromRaw(654 + n % 4);
        f.Get<Character>(b).InGoalArea = odd;
        signals::OnBallChangeOwner(f, ballEntity, a, b);
        break;
      case 6:
        // Holds at ticks 6, 54, 102 and so on, if a round is on. As 48 is a multiple of 6, the
        // holder is the character at index 0 each time and the previous holder the one at index 1.
        if (n % 48 == 6 && GameSystem::GetGameStateRound(f)) {
          test::TheGame(f).state = EGameState::RoundRunning;
          ball->lastPlayerHeld = a;
          ball->prevPlayerHeld = b;
          f.Get<sim::Transform2DVertical>(ballEntity).position = sim::FP::FromRaw(n % 2);
          // Alternates the goals: tick 6 picks the one for team 0, tick 54 the one for team 1,
          // tick 102 team 0 again.
          const sim::EntityRef goal = [&] {
            for (auto [g, goalComponent] : f.Filter<Goal>())
              if (goalComponent->scoringTeam == n % 96 / 48) return g;
            return sim::EntityRef::None();
          }();
          sim::Raise(f, &sim::ISignalOnTriggerEnter2D::OnTriggerEnter2D, sim::TriggerInfo2D{goal, ballEntity});
        }
        break;
      default:
        // 503 % 8 is 7, so this tick does reach the default case; the run then goes on past the
        // end of the match.
        if (n == 503) GameSystem::EndMatch(f);
        break;
    }
  }
};

struct Played {
  std::vector<uint64_t> checksums;
  std::vector<std::string> log;
  std::string error;
};

Played Play(int32_t ticks) {
  test::BadgeMatchOptions options;
  options.script = {.name = "Deeds", .init = Deeds::Init};
  options.rules = Deeds::Update;
  options.syncTestTicks = 8;
  test::BadgeMatch m(std::move(options));
  Played run;
  // Stops at the first failed tick, so the error kept is the one that ended the session.
  for (int32_t t = 0; t < ticks && run.error.empty(); ++t)
    if (!m.Tick()) run.error = m.error();
  run.checksums = m.checksums;
  run.log = m.Take();
  return run;
}

TEST(BadgeRun, RepeatsAndPassesTheSyncTest) {
  const Played first = Play(600);
  ASSERT_EQ(first.error, "");
  // One more than the ticks asked for, because the BadgeMatch constructor already simulates the
  // first.
  ASSERT_EQ(first.checksums.size(), 601u);
  // The run went through what it is meant to exercise.
  for (const char* badge : {"OnFire", "MVP", "Lose", "Win", "Dodge", "Steal", "TapPass", "Save", "HatTrick"})
    EXPECT_TRUE(std::any_of(first.log.begin(), first.log.end(),
                            [&](const std::string& l) { return l.starts_with("badge ") && l.ends_with(badge); }))
        << badge;
  EXPECT_GT(std::count_if(first.log.begin(), first.log.end(), [](const std::string& l) { return l.starts_with("charge "); }),
            50);

  // Play builds a new session each time, so the second run starts from scratch. The logs are
  // compared as well as the checksums, which covers the events raised and their order.
  const Played second = Play(600);
  ASSERT_EQ(second.error, "");
  EXPECT_EQ(second.checksums, first.checksums);
  EXPECT_EQ(second.log, first.log);
}

}  // namespace
}  // namespace ts
