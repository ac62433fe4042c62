// CharacterSystem: when behaviours, the late join and the inactivity watch
// run, the late-join countdown, the inactivity thresholds, the tackle-target
// lists and the signal handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/character/character_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::operator""_fp;
using test::CharacterBench;
using test::CharacterSpec;
using Lines = std::vector<std::string>;

TEST(CharacterSystem, GameStatesDecideWhatRuns) {
  struct Case {
    EGameState state;
    bool behaviour, connectivity;
  };
  const Case cases[] = {
      {EGameState::None, false, false},          {EGameState::MatchWarmup, true, false},
      {EGameState::MatchStarting, false, false}, {EGameState::RoundStarting, true, true},
      {EGameState::RoundRunning, true, true},    {EGameState::RoundOvertime, true, true},
      {EGameState::RoundEnding, true, true},     {EGameState::RoundFinished, true, true},
      {EGameState::MatchEnding, true, false},    {EGameState::MatchFinished, true, false},
  };
  for (const Case& c : cases) {
    // A private match differs only in the idle count; the late-join countdown runs in both kinds.
    for (const bool privateMatch : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int32_t>(c.state)) + (privateMatch ? " private" : " public"));
      CharacterBench b({.state = c.state, .privateMatch = privateMatch});
      // A human still joining (its bot plays), and an idle human who plays.
      sim::EntityRef joining, idle;
      b.Tick([&](sim::Frame& f) {
        joining = b.Create(f, {.bot = true, .player = 0, .ready = false});
        f.Get<Character>(joining).LateJoinTimer = 1_fp;
        idle = b.Create(f, {.player = 1});
      });
      b.Tick();
      // 1092 is the raw length of one tick. The characters are already updated on the tick that
      // creates them, so two ticks have counted.
      EXPECT_EQ(b.C(idle).Timer, c.behaviour ? FP::FromRaw(2 * 1092) : FP{});
      // Where connectivity runs, the raw timer falls from 65536 to 63352, still far from a
      // hand-over.
      EXPECT_EQ(b.C(joining).LateJoinTimer, c.connectivity ? 1_fp - sim::FP::FromRaw(2 * 1092) : 1_fp);
      EXPECT_EQ(b.C(idle).DisconnectedTicks, c.connectivity && !privateMatch ? 2_fp : FP{});
    }
  }
}

TEST(CharacterSystem, AnIdleHumanIsWarnedOnTheTwelveHundredthTickAndDroppedOnTheEighteenHundredth) {
  CharacterBench b;
  const sim::EntityRef human = b.Add({.player = 3});
  const sim::EntityRef bot = b.Add({.bot = true});
  const int32_t start = b.CurrentTick();  // the human has been idle for two ticks
  // Input on the 1199th idle tick starts the count again.
  const int32_t active = start + 1197;
  b.SetRules([&](sim::Frame& f) {
    f.Get<Controller>(human).Input.MoveDirection = f.Tick() == active ? sim::FPVector2{0_fp, 1_fp} : sim::FPVector2{};
  });
  // Runs 1900 ticks past the input, 100 more than the drop needs, so a repeated event would show
  // up in the log.
  b.Ticks(1197 + 1900);
  const std::string warn = "WarnPlayerAFK(" + test::Who(human) + ", 3)";
  const std::string drop = "DisconnectPlayerAFK(" + test::Who(human) + ", 3)";
  // Comparing the whole log proves the order, that each event came once, and that the bot caused
  // none.
  EXPECT_EQ(b.LogFrom(start), (Lines{warn, drop}));
  int32_t warnedAt = 0, droppedAt = 0;
  for (const auto& [tick, text] : b.log) {
    if (text == warn) warnedAt = tick;
    if (text == drop) droppedAt = tick;
  }
  // The active tick itself sets the count to 0, so a count of 1200 falls exactly 1200 ticks later.
  EXPECT_EQ(warnedAt, active + 1200);
  EXPECT_EQ(droppedAt, active + 1800);
  // It goes on counting; a bot's seat never does.
  EXPECT_EQ(b.C(human).DisconnectedTicks, FP::FromInt(b.CurrentTick() - active));
  EXPECT_EQ(b.C(bot).DisconnectedTicks, FP{});
}

TEST(CharacterSystem, TheLateJoinWaitHandsOverOnceTheTimerIsUsedUp) {
  struct Case {
    const char* name;
    FP delay;
    int32_t handOverOnTick;  // counted from the first countdown tick, 1
  };
  const Case cases[] = {
      {"3 s", 3_fp, 181},                             // 196608 - 180 x 1092 = 48 is still above 0
      {"180 ticks exactly", FP::FromRaw(196560), 180},  // lands on 0
      {"already 0", FP{}, 1},
      {"below 0", -1_fp, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterBench b;
    sim::EntityRef e;
    b.Tick([&](sim::Frame& f) {
      e = b.Create(f, {.bot = true, .player = 2, .ready = false});
      f.Get<Character>(e).LateJoinTimer = c.delay;
    });
    // The tick that created the character is also its first countdown tick, so hand-over tick 1 is
    // `first` itself. That is why 1 is subtracted below.
    const int32_t first = b.CurrentTick();
    // Well past the latest expected tick, 181, so a second hand-over would appear in the log.
    b.Ticks(300);
    EXPECT_EQ(b.LogFrom(1), (Lines{"OnPlayerReady(" + test::Who(e) + ", 2)"}));
    EXPECT_EQ(b.log.front().first, first + c.handOverOnTick - 1);
    EXPECT_TRUE(b.Get<PlayerLink>(e).Ready);
    // The Bot component stays on the entity and is merely disabled.
    EXPECT_FALSE(b.Get<Bot>(e).Enabled);
    EXPECT_EQ(b.C(e).LateJoinTimer, FP{});
  }
}

TEST(CharacterSystem, AReadyHumanIsNeverHandedOverAgain) {
  CharacterBench b;
  const sim::EntityRef e = b.Add({.player = 0});
  // 200 ticks stay far below the idle warning at 1200, so an empty log here speaks for the
  // hand-over alone. The timer is at zero, so without the Ready check the hand-over would come on
  // the first tick.
  b.Ticks(200);
  EXPECT_TRUE(b.log.empty());
  EXPECT_EQ(b.C(e).LateJoinTimer, FP{});
}

TEST(CharacterSystem, TackleTargetListsComeAndGoWithTheCharacters) {
  CharacterBench b;
  b.Tick();
  // Measured after a tick without characters, so that what the heap holds by then is not taken for
  // a leaked list.
  const uint32_t before = b.F().HeapBytesInUse();
  std::vector<sim::EntityRef> made;
  b.Tick([&](sim::Frame& f) {
    for (int i = 0; i < 6; ++i) made.push_back(b.Create(f, {.position = {FP::FromInt(3 * i), {}}}));
  });
  for (sim::EntityRef e : made) {
    ASSERT_TRUE(b.C(e).tackleTargets.IsAllocated());
    // Must match kTackleTargetCapacity in the system.
    EXPECT_EQ(b.F().List(b.C(e).tackleTargets).Capacity(), 6);
  }
  EXPECT_GT(b.F().HeapBytesInUse(), before);
  // Removing the component frees one list; destroying the rest frees theirs.
  b.Tick([&](sim::Frame& f) {
    f.Remove<Character>(made[0]);
    for (size_t i = 1; i < made.size(); ++i) f.Destroy(made[i]);
  });
  // An exact match with the first reading shows that removing a component and destroying an entity
  // both give the list back.
  EXPECT_EQ(b.F().HeapBytesInUse(), before);
}

TEST(CharacterSystem, TheSwitchSignalLeavesWhatIsNoWholeCharacterAlone) {
  CharacterBench b;
  sim::EntityRef partial;
  b.Tick([&](sim::Frame& f) {
    partial = f.Create();
    // Were the behaviour looked up before the filter is built, this character would raise the
    // SimError that the next test expects. The second signal names an entity this test never
    // created.
    f.Add<Character>(partial);  // no behaviour, no controller, no transforms
    signals::SwitchCharacterState(f, partial, ECharacterState::Exhausted);
    signals::SwitchCharacterState(f, sim::EntityRef{30, 4}, ECharacterState::Exhausted);
  });
  EXPECT_EQ(b.State(partial), ECharacterState::Idle);
  // Besides the unchanged state, no signal may have been recorded.
  EXPECT_TRUE(b.Signals().empty());
}

TEST(CharacterSystem, ACharacterWithoutABehaviourStopsTheMatch) {
  CharacterBench b;
  std::string error;
  sim::EntityRef e;
  EXPECT_FALSE(b.TryTick(
      [&](sim::Frame& f) {
        e = b.Create(f, {});
        // Replaced after creation but before the system runs in the same tick, so the first lookup
        // already fails.
        f.Get<Character>(e).Behaviour = sim::AssetRef{77};
      },
      error));
  // The index ties the message to this entity; the asset text that follows it is not compared.
  EXPECT_NE(error.find("the character of entity " + std::to_string(e.index) + " names no character behaviour"),
            std::string::npos)
      << error;
}

}  // namespace
}  // namespace ts
