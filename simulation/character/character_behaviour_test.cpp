// The state-machine framework: which slot each state reaches, and the steps
// and order of SwitchState.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/character/character_test_fixture.h"

namespace ts {
namespace {

using test::CharacterBench;
using test::CharacterSpec;
using test::StateName;
using Lines = std::vector<std::string>;

// Logs every slot it is called in, with the state the character is in at the
// time. Entries write Timer, which the switch must overwrite.
class ProbeBehaviour final : public CharacterBehaviour {
 public:
  // Set by ProbeBench before the probe is handed over. Note dereferences it without a null check,
  // so a probe built any other way needs its log first.
  Lines* log = nullptr;
  // Makes the any-state check answer true without switching anything, which separates its answer
  // from a real change of state.
  bool anyStateSwitches = false;

  // Reads CurrentState from the component at the moment of the call, so the suffix shows whether a
  // switch has stored its new state yet. " with bot" shows whether the caller's record carried a
  // Bot.
  void Note(const std::string& what, const CharacterFilter& c) const {
    log->push_back(what + " in " + StateName(c.character->CurrentState) + (c.bot != nullptr ? " with bot" : ""));
  }
  bool CheckAnyStateTransitions(sim::Frame&, CharacterFilter& c) const override {
    Note("any", c);
    return anyStateSwitches;
  }

// Builds one state's five overrides from a single token, which is pasted into the method names and
// quoted into the log text. The token must therefore equal what StateName gives for that state.
// `override` turns a misspelt token into a compile error. The entry's 5 would survive if the
// switch stored Timer 0 before calling it.
#define PROBE_STATE(S)                                                                          \
  bool Check##S##StateTransitions(sim::Frame&, CharacterFilter& c) const override {             \
    Note("check " #S, c);                                                                       \
    return false;                                                                               \
  }                                                                                             \
  void Update##S##State(sim::Frame&, CharacterFilter& c) const override { Note("update " #S, c); } \
  void OnEnter##S##State(sim::Frame&, CharacterFilter& c, ECharacterState from) const override { \
    Note("enter " #S " from " + StateName(from), c);                                            \
    c.character->Timer = sim::FP::FromInt(5);                                                   \
  }                                                                                             \
  void OnExit##S##State(sim::Frame&, CharacterFilter& c, ECharacterState to) const override {   \
    Note("exit " #S " to " + StateName(to), c);                                                 \
  }
  // Ten of the eleven states fit the macro; the eleventh is written out below because its log name
  // and its method names differ.
  PROBE_STATE(Idle)
  PROBE_STATE(SeekBall)
  PROBE_STATE(HoldBall)
  PROBE_STATE(Tackled)
  PROBE_STATE(Kicking)
  PROBE_STATE(Dodging)
  PROBE_STATE(Sprinting)
  PROBE_STATE(Knockbacked)
  PROBE_STATE(Exhausted)
  PROBE_STATE(Dead)
#undef PROBE_STATE
  // The tackle's slots carry the word Tackle.
  bool CheckTackleStateTransitions(sim::Frame&, CharacterFilter& c) const override {
    // Logs the name StateName gives, so EachStateReachesItsOwnSlots can build the expected line
    // for this state with the same formula as for the others.
    Note("check TackleBall", c);
    return false;
  }
  void UpdateTackleState(sim::Frame&, CharacterFilter& c) const override { Note("update TackleBall", c); }
  void OnEnterTackleState(sim::Frame&, CharacterFilter& c, ECharacterState from) const override {
    Note("enter TackleBall from " + StateName(from), c);
    c.character->Timer = sim::FP::FromInt(5);
  }
  void OnExitTackleState(sim::Frame&, CharacterFilter& c, ECharacterState to) const override {
    Note("exit TackleBall to " + StateName(to), c);
  }
};

struct ProbeBench {
  // Probe and log are declared before bench, so both are initialised before the bench can call the
  // lambda that writes to them. Members are destroyed in reverse order, so the log also outlives
  // the bench.
  ProbeBehaviour* probe = nullptr;
  Lines log;
  CharacterBench bench;
  ProbeBench()
      : bench({.behaviour = [this] {
          // Ownership leaves with the return value. The raw pointer kept in `probe` lets a test
          // change the probe's flags later, and is valid as long as the behaviour lives.
          auto p = std::make_unique<ProbeBehaviour>();
          probe = p.get();
          probe->log = &log;
          return p;
        }}) {}
};

// Compares the whole log, so a state wired to a neighbour's slot fails here, and so does a slot
// that runs twice.
TEST(CharacterBehaviour, EachStateReachesItsOwnSlots) {
  for (int32_t s = 0; s < kCharacterStateCount; ++s) {
    const auto state = static_cast<ECharacterState>(s);
    SCOPED_TRACE(StateName(state));
    ProbeBench p;
    const sim::EntityRef e = p.bench.Add({.bot = true, .state = state});
    const std::string in = " in " + StateName(state) + " with bot";
    // The tick that made it already ran the machine once.
    EXPECT_EQ(p.log, (Lines{"any" + in, "check " + StateName(state) + in, "update " + StateName(state) + in}));

    // Away and back: the old state's exit and the new one's entry, by name.
    const auto other = state == ECharacterState::Idle ? ECharacterState::Dead : ECharacterState::Idle;
    p.log.clear();
    // Both switches run before the machine's own tick, so the first four lines are theirs and the
    // tick's lines follow. For SeekBall they are: exit SeekBall to Idle, enter Idle from SeekBall,
    // exit Idle to SeekBall, enter SeekBall from Idle. Idle itself is paired with Dead, because a
    // switch to the same state does nothing.
    p.bench.Tick([&](sim::Frame& f) {
      signals::SwitchCharacterState(f, e, other);
      signals::SwitchCharacterState(f, e, state);
    });
    // Records built for the signal carry no Bot.
    EXPECT_EQ(p.log[0], "exit " + StateName(state) + " to " + StateName(other) + " in " + StateName(state));
    // The entry still logs the old state: the new one is stored after it.
    EXPECT_EQ(p.log[1], "enter " + StateName(other) + " from " + StateName(state) + " in " + StateName(state));
    // The second exit already sees `other`, which proves that the first switch stored its state
    // before returning.
    EXPECT_EQ(p.log[2], "exit " + StateName(other) + " to " + StateName(state) + " in " + StateName(other));
    EXPECT_EQ(p.log[3], "enter " + StateName(state) + " from " + StateName(other) + " in " + StateName(other));
  }
}

TEST(CharacterBehaviour, SwitchStateRunsExitEntryEventSignalThenStoresWithTimerZero) {
  ProbeBench p;
  const sim::EntityRef e = p.bench.Add({.state = ECharacterState::SeekBall});
  p.log.clear();
  bool switched = false;
  p.bench.Tick([&](sim::Frame& f) {
    CharacterFilter c;
    // A failed ASSERT leaves just the lambda, not the test; `switched` then stays false and the
    // check after the tick fails as well.
    ASSERT_TRUE(CharacterFilter::TryBuild(f, e, c));
    c.character->Timer = sim::FP::FromInt(2);
    // Called directly and not through the signal, because the test needs the return value and a
    // look at the component before the machine's tick runs.
    switched = p.bench.Behaviour().SwitchState(f, c, ECharacterState::Sprinting);
    EXPECT_EQ(c.character->CurrentState, ECharacterState::Sprinting);
    // The entry's Timer is overwritten.
    EXPECT_EQ(c.character->Timer, sim::fp::Zero);
  });
  EXPECT_TRUE(switched);
  // Compares the first two lines alone; the rest belong to the tick that follows the switch.
  EXPECT_EQ((Lines{p.log[0], p.log[1]}), (Lines{"exit SeekBall to Sprinting in SeekBall",
                                                 "enter Sprinting from SeekBall in SeekBall"}));
  // The event is raised first: the signal comes after it.
  const std::string n = test::Who(e);
  EXPECT_EQ(p.bench.Log(p.bench.CurrentTick()), (Lines{"StateChanged(" + n + ", SeekBall, Sprinting)"}));
  // The count is the number of events already raised when the signal ran, so 1 means that
  // StateChanged was there before it.
  EXPECT_EQ(p.bench.Signals(), (Lines{"signal StateChanged(" + n + ", SeekBall, Sprinting) after 1 events"}));
}

TEST(CharacterBehaviour, SwitchingToTheSameOrAnUnknownStateDoesNothing) {
  ProbeBench p;
  const sim::EntityRef e = p.bench.Add({.state = ECharacterState::HoldBall});
  // The character's own state, then the first value past each end of the range: 11 is
  // kCharacterStateCount, and -1 needs the lower bound in IsCharacterState.
  for (const auto target : {ECharacterState::HoldBall, static_cast<ECharacterState>(11),
                            static_cast<ECharacterState>(-1)}) {
    SCOPED_TRACE(static_cast<int32_t>(target));
    p.log.clear();
    p.bench.Signals().clear();
    // Starts true, so that a lambda that returned early could not pass for a refused switch.
    bool switched = true;
    p.bench.Tick([&](sim::Frame& f) {
      CharacterFilter c;
      ASSERT_TRUE(CharacterFilter::TryBuild(f, e, c));
      // Neither the 0 that a switch stores nor the 5 that an entry writes, so either one would
      // show.
      c.character->Timer = sim::FP::FromInt(2);
      switched = p.bench.Behaviour().SwitchState(f, c, target);
    });
    EXPECT_FALSE(switched);
    EXPECT_EQ(p.bench.State(e), ECharacterState::HoldBall);
    // The timer kept counting: the machine's tick is all that ran.
    EXPECT_EQ(p.bench.C(e).Timer, sim::FP::FromInt(2));
    EXPECT_EQ(p.log, (Lines{"any in HoldBall", "check HoldBall in HoldBall", "update HoldBall in HoldBall"}));
    EXPECT_TRUE(p.bench.Log(p.bench.CurrentTick()).empty());
    EXPECT_TRUE(p.bench.Signals().empty());
  }
}

TEST(CharacterBehaviour, AnOutOfRangeStateRunsNothingAndHasNoExit) {
  ProbeBench p;
  const sim::EntityRef e = p.bench.Add({.state = static_cast<ECharacterState>(42)});
  // The any-state check runs whatever the state is; 42 then matches no check and no update.
  EXPECT_EQ(p.log, (Lines{"any in 42"}));
  p.log.clear();
  p.bench.Tick([&](sim::Frame& f) { signals::SwitchCharacterState(f, e, ECharacterState::SeekBall); });
  // No exit line comes first, since 42 has no exit slot. The switch makes the state valid in time
  // for the same tick to run SeekBall's check and update.
  EXPECT_EQ(p.log, (Lines{"enter SeekBall from 42 in 42", "any in SeekBall", "check SeekBall in SeekBall",
                          "update SeekBall in SeekBall"}));
}

TEST(CharacterBehaviour, TheAnyStateCheckComesFirstAndCanEndTheChecks) {
  ProbeBench p;
  p.bench.Add({.state = ECharacterState::Exhausted});
  p.log.clear();
  // Set after Add, because the tick that makes the character already runs the machine and should
  // do so undisturbed.
  p.probe->anyStateSwitches = true;
  p.bench.Tick();
  // A true answer skips the state's own check but not the update, which goes by CurrentState after
  // the checks. The probe changed nothing, so that is still Exhausted.
  EXPECT_EQ(p.log, (Lines{"any in Exhausted", "update Exhausted in Exhausted"}));
}

}  // namespace
}  // namespace ts
