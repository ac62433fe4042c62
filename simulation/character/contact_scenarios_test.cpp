// Contact play in a whole match on the authored pitch and content, two bots
// scripted through their inputs: a steal, a dodge, a head-on clash, a stomp,
// a kicked ball knocking an opponent down, and two characters drifting
// apart. Each plays the same twice and passes the sync test.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "simulation/character/character_contact.h"
#include "simulation/match/match_flow_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using sim::operator""_fp;

// Used both by RoundRunningTick and by Play. The start tick measured in one match is reused in the
// others, so they must all run with the same tuning, or the scripts would begin at a different
// point of the round.
void Tune(FootballGameMode& mode) {
  mode.numberOfBots = 2;
  mode.matchWarmupTime = 0.5_fp;
  mode.matchStartDelay = 0.5_fp;
  mode.roundStartDelay = 0.5_fp;
}

// The first tick of the first round's play, the same in every run.
int32_t RoundRunningTick() {
  // The probe match runs only on the first call; later calls return the stored tick without
  // playing anything.
  static const int32_t tick = [] {
    test::MatchOptions options;
    options.tune = Tune;
    test::ScriptedMatch m(options);
    m.TickUntil([](const sim::Frame& f) {
      return const_cast<sim::Frame&>(f).GetSingleton<Game>().state == EGameState::RoundRunning;
    });
    return m.CurrentTick();
  }();
  return tick;
}

// What a scenario's script sees: the red and the blue bot, the ball, and the
// tick counted from the scenario's start.
struct Pitch {
  sim::Frame& f;
  sim::EntityRef red, blue, ball;
  int32_t k;

  // Puts the entity on the ground and at rest as well as in place, so no height or speed from
  // earlier play leaks into the scenario. Rotation is in radians: 0 faces +x and Pi faces -x. The
  // character's state is not touched.
  void Place(sim::EntityRef e, FPVector2 at, FP rotation) const {
    f.Get<sim::Transform2D>(e) = sim::Transform2D{at, rotation};
    f.Get<sim::Transform2DVertical>(e).position = 0_fp;
    f.Get<Velocity>(e).velocity = {};
  }
  InputData& In(sim::EntityRef e) const { return f.Get<Controller>(e).Input; }
  // Only presses. No script here sends the matching release.
  void Press(sim::Button& b) const { b.Step(f.Tick(), true); }
  // Goes through the signal, with no old owner, so that the ball changes hands as a loose ball
  // being taken and not by a direct write to its holder.
  void GiveBall(sim::EntityRef e) const { signals::OnBallChangeOwner(f, ball, sim::EntityRef::None(), e); }
  // The loose ball out of the way, resting in a corner.
  void ParkBall() const {
    // The scenarios are set around y = 20 and close to x = 0, so a ball resting here is out of
    // reach of both characters.
    f.Get<sim::Transform2D>(ball).position = {50_fp, -30_fp};
    f.Get<sim::Transform2DVertical>(ball).position = 0_fp;
    f.Get<Velocity>(ball).velocity = {};
  }
};

// The one character of the team.
sim::EntityRef OfTeam(sim::Frame& f, int32_t team) {
  // Team 0 is red and team 1 is blue. A team without a character gives None.
  for (sim::EntityRef e : test::Characters(f))
    if (f.Get<TeamLink>(e).team == team) return e;
  return sim::EntityRef::None();
}

// The script is called once per tick of a plain run with k from 0 to ticks - 1, so a 90-tick
// scenario ends after k = 89. It must depend only on the Pitch it receives: Check plays the same
// Scenario three times, and anything remembered in the script would carry over from one play to
// the next.
struct Scenario {
  const char* name;
  int32_t ticks;
  std::function<void(const Pitch&)> script;
};

struct Played {
  std::vector<uint64_t> checksums;
  std::vector<std::string> events;                // every contact event, with its scenario tick
  std::set<std::pair<std::string, ECharacterState>> states;  // "red"/"blue" and each state they were in
  sim::EntityRef red, blue, ball;
  bool redHoldsBall = false;
  // Measured on the last tick and in the plane only. Limits compared with it are squared too: 9
  // means 3 units.
  FP distance2;
};

Played Play(const Scenario& s, int32_t syncTestTicks) {
  // The round is first seen running at the end of the probed tick, so k = 0 falls on the tick
  // after it, the first one that begins with the round already running.
  const int32_t start = RoundRunningTick() + 1;
  test::MatchOptions options;
  options.tune = Tune;
  options.syncTestTicks = syncTestTicks;
  // This hook also fires during the warm-up, where the early return keeps the script and the
  // entity lookups out. From `start` on, the entities are looked up in the frame of each tick, so
  // the script works on the frame being simulated.
  options.everyTick = [&s, start](sim::Frame& f) {
    if (f.Tick() < start) return;
    s.script(Pitch{f, OfTeam(f, 0), OfTeam(f, 1), test::TheBall(f), f.Tick() - start});
  };
  test::ScriptedMatch m(options);
  Played run;
  m.TickTo(start - 1);
  sim::Frame& f = const_cast<sim::Frame&>(m.Frame());
  EXPECT_EQ(test::Characters(f).size(), 2u);
  run.red = OfTeam(f, 0);
  run.blue = OfTeam(f, 1);
  run.ball = test::TheBall(f);
  // A fatal failure ends the play early. The checksum list is then shorter than s.ticks, which
  // Check notices.
  for (int32_t k = 0; k < s.ticks && !::testing::Test::HasFatalFailure(); ++k) {
    m.Tick();
    sim::Frame& now = const_cast<sim::Frame&>(m.Frame());
    run.checksums.push_back(now.Checksum());
    // States are sampled after each tick, so one that is entered and left within a single tick
    // does not appear here.
    run.states.insert({"red", now.Get<Character>(run.red).CurrentState});
    run.states.insert({"blue", now.Get<Character>(run.blue).CurrentState});
  }
  sim::Frame& end = const_cast<sim::Frame&>(m.Frame());
  run.redHoldsBall = end.Get<Ball>(run.ball).playerHeld == run.red;
  run.distance2 = sim::SqrLength(end.Get<sim::Transform2D>(run.red).position -
                                 end.Get<sim::Transform2D>(run.blue).position);
  // Events end up grouped by this list and not sorted by time. The number appended to each is
  // counted from `start`, like a script's k.
  for (const char* prefix : {"EventCharacterSteal", "EventCharacterGotTackled", "EventCharacterDodge",
                             "EventCharacterStomp", "EventCharacterStomped", "EventCharacterDidTackle"})
    for (const auto& [tick, text] : m.Events(prefix))
      run.events.push_back(text + " at " + std::to_string(tick - start));
  return run;
}

// Plays the scenario three times: twice plainly, once under the sync test.
Played Check(const Scenario& s) {
  // The second plain run shows whether the result depends on anything outside the match, such as
  // leftovers of an earlier run. The third must reach the same checksums while the sync test is
  // on.
  const Played first = Play(s, 0);
  const Played second = Play(s, 0);
  const Played synced = Play(s, 8);
  // Without this, runs that all stopped early at the same tick would compare as equal.
  EXPECT_EQ(first.checksums.size(), static_cast<size_t>(s.ticks));
  EXPECT_EQ(first.checksums, second.checksums);
  EXPECT_EQ(first.checksums, synced.checksums);
  return first;
}

bool Saw(const Played& p, const std::string& who, ECharacterState s) { return p.states.count({who, s}) > 0; }
// With position 0, rfind can match only at the start of the text, so the arguments and the tick
// behind the name play no part.
bool Any(const Played& p, const std::string& prefix) {
  for (const std::string& e : p.events)
    if (e.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(ContactScenario, ATackleStealsTheBallAndStunsTheCarrier) {
  const Played run = Check({"steal", 90, [](const Pitch& p) {
                            if (p.k == 0) {
                              // Red looks along +x at blue, 2 units away. Blue looks the same way,
                              // so the tackle comes from behind.
                              p.Place(p.red, {-2_fp, 20_fp}, 0_fp);
                              p.Place(p.blue, {0_fp, 20_fp}, 0_fp);
                              p.GiveBall(p.blue);
                            }
                            if (p.k == 10) p.Press(p.In(p.red).Tackle);
                          }});
  EXPECT_TRUE(Any(run, "EventCharacterSteal")) << ::testing::PrintToString(run.events);
  EXPECT_TRUE(Any(run, "EventCharacterGotTackled"));
  EXPECT_TRUE(Saw(run, "red", ECharacterState::TackleBall));
  EXPECT_TRUE(Saw(run, "blue", ECharacterState::Tackled));
  // Looked at after k = 89, long after the tackle at k = 10, so red must still have the ball and
  // not just have touched it.
  EXPECT_TRUE(run.redHoldsBall);
}

TEST(ContactScenario, ACarrierDodgingATackleHopsAndKeepsTheBall) {
  const Played run = Check({"dodge", 60, [](const Pitch& p) {
                            if (p.k == 0) {
                              p.ParkBall();
                              p.Place(p.red, {-1.3_fp, 20_fp}, 0_fp);
                              // Blue faces -y, side-on to the tackler 1.3 units to its left.
                              p.Place(p.blue, {0_fp, 20_fp}, -sim::fp::PiHalf);
                            }
                            if (p.k == 1) p.GiveBall(p.blue);
                            // The carrier's dash comes one tick before the tackle, so the dodge is
                            // under way when red arrives.
                            if (p.k == 5) p.Press(p.In(p.blue).Dash);
                            if (p.k == 6) p.Press(p.In(p.red).Tackle);
                          }});
  EXPECT_TRUE(Any(run, "EventCharacterDodge")) << ::testing::PrintToString(run.events);
  EXPECT_FALSE(Any(run, "EventCharacterGotTackled"));
  EXPECT_FALSE(Any(run, "EventCharacterSteal"));
  EXPECT_TRUE(Saw(run, "blue", ECharacterState::Dodging));
  EXPECT_FALSE(Saw(run, "blue", ECharacterState::Tackled));
  EXPECT_FALSE(run.redHoldsBall);
}

TEST(ContactScenario, TwoTacklersHeadOnKnockEachOtherBack) {
  const Played run = Check({"clash", 60, [](const Pitch& p) {
                            if (p.k == 0) {
                              p.ParkBall();
                              // The two mirror each other around x = 0, 3 units apart and face to
                              // face. They also press on the same tick, so neither has a head
                              // start that could make it the sole tackler.
                              p.Place(p.red, {-1.5_fp, 20_fp}, 0_fp);
                              p.Place(p.blue, {1.5_fp, 20_fp}, sim::fp::Pi);
                            }
                            if (p.k == 5) {
                              p.Press(p.In(p.red).Tackle);
                              p.Press(p.In(p.blue).Tackle);
                            }
                          }});
  EXPECT_TRUE(Saw(run, "red", ECharacterState::Knockbacked));
  EXPECT_TRUE(Saw(run, "blue", ECharacterState::Knockbacked));
  // A clash must not count as a tackle for either side, so both are checked; a rule that favoured
  // whoever is handled first would show here.
  EXPECT_FALSE(Saw(run, "red", ECharacterState::Tackled));
  EXPECT_FALSE(Saw(run, "blue", ECharacterState::Tackled));
  EXPECT_FALSE(Any(run, "EventCharacterGotTackled")) << ::testing::PrintToString(run.events);
  // They met 1.2 apart; the shipped knockback carries each well over a unit back.
  EXPECT_GE(run.distance2, 9_fp);
}

TEST(ContactScenario, AJumpLandingOnAnOpponentStomps) {
  const Played run = Check({"stomp", 90, [](const Pitch& p) {
                            if (p.k == 0) {
                              p.ParkBall();
                              p.Place(p.red, {-4_fp, 20_fp}, 0_fp);
                              p.Place(p.blue, {0_fp, 20_fp}, sim::fp::Pi);
                              // The jump is started directly on the character's tuning and not
                              // through a button. The stick set on the next line carries red
                              // towards blue, and needs no repeating because a bot's input record
                              // keeps what nobody overwrites.
                              CharacterTuning(p.f, p.red).TryJump(p.f, p.red);
                              p.In(p.red).MoveDirection = {1_fp, 0_fp};
                            }
                            // Let go of the stick once above the opponent.
                            const FP x = p.f.Get<sim::Transform2D>(p.red).position.x;
                            if (x >= -0.5_fp) p.In(p.red).MoveDirection = {};
                          }});
  EXPECT_TRUE(Any(run, "EventCharacterStomp")) << ::testing::PrintToString(run.events);
  EXPECT_TRUE(Any(run, "EventCharacterStomped"));
}

TEST(ContactScenario, AnOpponentsShotKnocksACharacterDown) {
  const Played run = Check({"shot", 60, [](const Pitch& p) {
                            if (p.k == 0) {
                              p.Place(p.red, {-3_fp, 20_fp}, 0_fp);
                              p.Place(p.blue, {0_fp, 20_fp}, sim::fp::Pi);
                              // The ball starts half a unit in front of red, on the line to blue.
                              p.f.Get<sim::Transform2D>(p.ball).position = {-2.5_fp, 20_fp};
                              p.GiveBall(p.red);
                            }
                            if (p.k == 10) {
                              // The kick is driven through its signals, without the Kick button.
                              // Direction and charge are put on red's Kick first, because DoKick
                              // is raised with that same record and should find them there.
                              Kick& kick = p.f.Get<Kick>(p.red);
                              signals::SetKickDirection(p.f, kick, {1_fp, 0_fp});
                              signals::ChargeKick(p.f, kick, 1_fp);
                              signals::DoKick(p.f, kick, p.red, p.ball);
                            }
                          }});
  EXPECT_TRUE(Saw(run, "blue", ECharacterState::Knockbacked));
  // The shot has to knock blue back, not be caught by it.
  EXPECT_FALSE(Saw(run, "blue", ECharacterState::HoldBall));
}

TEST(ContactScenario, TwoCharactersOnOneSpotDriftApart) {
  const Played run = Check({"apart", 60, [](const Pitch& p) {
                            if (p.k == 0) {
                              p.ParkBall();
                              p.Place(p.red, {0_fp, 20_fp}, 0_fp);
                              // The offset is small but not zero, about 0.22 units or 0.05
                              // squared, which leaves a direction to push along. Neither character
                              // gets any input from the script.
                              p.Place(p.blue, {0.2_fp, 20.1_fp}, 0_fp);
                            }
                          }});
  EXPECT_GE(run.distance2, FP::FromRaw(98304));  // pushed until 1.5 apart, squared
  // The upper limit, about 1.41 units, shows that the pushing stops once they are clear of each
  // other.
  EXPECT_LT(run.distance2, 2_fp);
}

}  // namespace
}  // namespace ts
