/*
 * Checks what headless humans send: the script parser and its tick index, the blind generated
 * script, the play from a seen scene, and the join and lobby messages. The scene tests freeze one
 * hand-built pitch, feed it to PlayedInput for two beats' worth of ticks and count what the sticks
 * and buttons did, so they judge thresholds and tendencies instead of exact inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/input_script.h"
#include "simulation/wire/runtime_player.h"

namespace runner {
namespace {

// A failed parse is recorded with its message and yields an empty script, so the caller never
// dereferences an empty optional.
InputScript Parsed(const std::string& text) {
  std::string error;
  std::optional<InputScript> script = InputScript::Parse(text, error);
  EXPECT_TRUE(script) << error;
  return script ? *script : InputScript{};
}

TEST(InputScript, LinesGiveEachTickItsInputAndLaterLinesWin) {
  const InputScript s = Parsed(
      "# warm up\n"
      "3-100 0 move 1 0   # to the right\n"
      "50-60 0 move 0 1 dash\n"
      "61 0 kick -1 0\n"
      "200+ 4 move 0 -0.5\n"
      "\n");
  EXPECT_EQ(s.Slots(), 0b10001);

  ts::Input right;
  right.SetMoveDirection({sim::fp::One, sim::fp::Zero});
  ts::Input up;
  up.SetMoveDirection({sim::fp::Zero, sim::fp::One});
  ts::Input left;
  left.SetKickDirection({-sim::fp::One, sim::fp::Zero});
  ts::Input down;
  down.SetMoveDirection({sim::fp::Zero, sim::FP::FromRaw(-32768)});

  struct Case {
    int32_t slot, tick;
    const ts::Input& want;
    bool dash, kick;
  };
  const ts::Input none;
  // Tick 50 falls to the later dash line and tick 61 to the kick line. The last covering line
  // replaces the whole input: at 61 nothing is left of the move to the right, and at 62 the first
  // line shows again.
  for (const Case& c : {Case{0, 2, none, false, false}, Case{0, 3, right, false, false},
                        Case{0, 50, up, true, false}, Case{0, 61, left, false, true},
                        Case{0, 62, right, false, false}, Case{0, 101, none, false, false},
                        Case{4, 199, none, false, false}, Case{4, 1000000, down, false, false},
                        Case{1, 50, none, false, false}}) {
    SCOPED_TRACE("slot " + std::to_string(c.slot) + " tick " + std::to_string(c.tick));
    const ts::Input in = s.InputAt(c.slot, c.tick);
    EXPECT_EQ(in.EncodedMoveDirection, c.want.EncodedMoveDirection);
    EXPECT_EQ(in.EncodedMoveStrength, c.want.EncodedMoveStrength);
    EXPECT_EQ(in.EncodedKickDirection, c.want.EncodedKickDirection);
    EXPECT_EQ(in.Dash.IsDown(), c.dash);
    EXPECT_EQ(in.Kick.IsDown(), c.kick);
  }
}

TEST(InputScript, RefusesBadLinesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {
           Case{"1 0 jump", "line 1: unknown word 'jump'"},
           Case{"# fine\n\n1-0 0 idle", "line 3: '1-0' is no tick range"},
           Case{"0 0 idle", "line 1: '0' is no tick range"},
           Case{"x 0 idle", "line 1: 'x' is no tick range"},
           Case{"5", "line 1: a slot from 0 to 5 must follow the ticks"},
           Case{"5 6 idle", "line 1: a slot from 0 to 5"},
           Case{"5 -1 idle", "line 1: a slot from 0 to 5"},
           Case{"5 0 move 1", "line 1: 'move' takes two numbers"},
           Case{"5 0 move 1 zero", "line 1: 'zero' is no number from -1 to 1"},
           Case{"5 0 kick 2 0", "line 1: '2' is no number from -1 to 1"},
           Case{"5 0 move 1 1", "line 1: the move stick reaches at most length 1"},
           Case{"5 0 move 1e999999999 0", "line 1: '1e999999999' is no number"},
       }) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// The index answers as the lines read in order would: each tick of each
// slot takes the last line covering it. Asked in tick order (as a match
// does), backwards and at random, on a script of overlapping lines.
TEST(InputScript, TheIndexAnswersAsTheLastCoveringLine) {
  constexpr int32_t kTicks = 20000;
  std::mt19937 random(5);
  std::string text;
  // What each slot sends at each tick, painted line after line.
  std::vector<std::vector<int>> painted(kScriptSlots, std::vector<int>(kTicks + 2, -1));
  const char* words[] = {"idle", "dash", "move 1 0", "move 0 -1 dash", "kick 0.5 0.5", "move -0.6 0.8"};
  for (int line = 0; line < 30000; ++line) {
    const int32_t slot = static_cast<int32_t>(random() % kScriptSlots);
    const int32_t first = 1 + static_cast<int32_t>(random() % kTicks);
    const int32_t kind = static_cast<int32_t>(random() % 10);
    // About one line in ten is open-ended and painted up to kTicks + 1, the last tick asked about.
    // The others cover at most 200 ticks and are cut there: 19950 + 199 ends at 20001.
    const int32_t last = kind == 0 ? kTicks + 1 : std::min<int32_t>(kTicks + 1, first + static_cast<int32_t>(random() % 200));
    const int word = static_cast<int>(random() % 6);
    text += std::to_string(first) + (kind == 0 ? "+" : "-" + std::to_string(last)) + " " + std::to_string(slot) + " " +
            words[word] + "\n";
    // Painting in line order lets later lines overwrite earlier ones, a plain model of the rule
    // the index must match; -1 stays where no line reaches.
    for (int32_t t = first; t <= last; ++t) painted[slot][t] = word;
  }
  std::vector<std::vector<uint8_t>> wires;
  for (const char* word : words) {
    // Each word parsed alone gives the expected bytes, so a mismatch below points at the lookup
    // and not at how a word is read.
    const ts::Input in = Parsed(std::string("1 0 ") + word).InputAt(0, 1);
    std::vector<uint8_t> wire(ts::Input::kWireBytes);
    ts::EncodeInputWire(in, std::span<uint8_t, ts::Input::kWireBytes>(wire.data(), wire.size()));
    wires.push_back(wire);
  }
  const InputScript script = Parsed(text);
  auto check = [&](int32_t slot, int32_t tick) {
    std::vector<uint8_t> wire(ts::Input::kWireBytes);
    ts::EncodeInputWire(script.InputAt(slot, tick), std::span<uint8_t, ts::Input::kWireBytes>(wire.data(), wire.size()));
    const int want = painted[slot][tick];
    const std::vector<uint8_t> none(ts::Input::kWireBytes, 0);
    ASSERT_EQ(wire, want < 0 ? none : wires[static_cast<size_t>(want)]) << "slot " << slot << " tick " << tick;
  };
  for (int32_t tick = 1; tick <= kTicks + 1; ++tick)
    for (int32_t slot = 0; slot < kScriptSlots; ++slot) check(slot, tick);
  // Falling ticks and then random jumps ask for ticks before the one last answered, which rising
  // order alone would not try.
  for (int32_t tick = kTicks + 1; tick >= 1; tick -= 7) check(3, tick);
  for (int n = 0; n < 20000; ++n)
    check(static_cast<int32_t>(random() % kScriptSlots), 1 + static_cast<int32_t>(random() % (kTicks + 1)));
  EXPECT_EQ(script.InputAt(0, 0).EncodedMoveStrength, 0);
}

TEST(InputScript, AnUnreadableFileIsAnError) {
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", error));
  EXPECT_EQ(error, "can not read the input script /nonexistent/script.txt");
}

TEST(Humans, SendNothingBeforeJoiningAndTheSameEveryRun) {
  const Humans a(7, 3, std::nullopt, false);
  const Humans b(7, 3, std::nullopt, false);
  const Humans other(8, 3, std::nullopt, false);
  EXPECT_EQ(a.Slots(), 0b111);
  int differs = 0;
  for (int32_t tick = 1; tick < 2000; ++tick)
    for (int32_t slot = 0; slot < 8; ++slot) {
      const std::vector<uint8_t> wire = a.WireAt(slot, tick);
      ASSERT_EQ(wire, b.WireAt(slot, tick));
      if (tick < Humans::kJoinTick || slot >= 3) {
        ASSERT_EQ(wire, std::vector<uint8_t>(ts::Input::kWireBytes, 0)) << "slot " << slot << " tick " << tick;
      }
      // Only the three human slots can differ, from tick 3 to 1999: 5,991 pairs at most.
      if (wire != other.WireAt(slot, tick)) ++differs;
    }
  EXPECT_GT(differs, 1000) << "another seed plays another match";
}

TEST(Humans, TheGeneratedScriptRunsSprintsTacklesAndKicks) {
  // Over a minute of play each slot moves both ways along x, holds Dash long
  // (a sprint) and briefly (a tackle), and holds Kick aimed at the goal.
  for (int32_t slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const int32_t team = Humans::Team(slot);
    int forward = 0, back = 0, longDash = 0, shortDash = 0, kicks = 0, aimedForward = 0;
    int dashRun = 0;
    bool kickWasDown = false;
    for (int32_t tick = 1; tick <= 3600; ++tick) {
      const ts::Input in = GeneratedInput(11, slot, team, tick);
      const sim::FP x = in.MoveDirection().x * (team == 0 ? sim::fp::One : -sim::fp::One);
      if (x > sim::FP::FromRaw(16384)) ++forward;
      if (x < -sim::FP::FromRaw(16384)) ++back;
      // A run is judged when Dash comes up. A generated tackle holds it for 5 ticks and a sprint
      // for a whole block of 30, so 10 parts the two; a sprint block followed by a tackle reads as
      // one long run of 35.
      if (in.Dash.IsDown()) {
        ++dashRun;
      } else if (dashRun > 0) {
        (dashRun <= 10 ? shortDash : longDash) += 1;
        dashRun = 0;
      }
      if (in.Kick.IsDown()) {
        const sim::FP kx = in.KickDirection().x * (team == 0 ? sim::fp::One : -sim::fp::One);
        if (kx > sim::FP::FromRaw(52428)) ++aimedForward;
      } else if (kickWasDown) {
        ++kicks;  // released: the kick goes
      }
      kickWasDown = in.Kick.IsDown();
    }
    // 3600 ticks are 120 blocks, each with its own draw, and the bounds lie well below the odds:
    // 20 in 100 blocks kick, about 24 of them, where 4 releases are enough.
    EXPECT_GT(forward, 600);
    EXPECT_GT(back, 60);
    EXPECT_GT(longDash, 3);
    EXPECT_GT(shortDash, 3);
    EXPECT_GT(kicks, 3);
    EXPECT_GT(aimedForward, 60);
  }
}

// A pitch with red slot 0 at `me`, a red mate (slot 2) and a blue rival
// (slot 1) standing still; the ball free at `ball` unless someone holds it.
Scene Pitch(sim::FPVector2 me, sim::FPVector2 ball, int32_t holder = -1) {
  Scene s;
  // PlayedInput does not read the scene's tick, so one frozen scene serves any range of ticks.
  s.tick = 100;
  s.ball = ball;
  s.ballInPlay = true;
  s.holder = holder;
  s.attackedGoal = {sim::FPVector2{sim::FP::FromInt(42), sim::fp::Zero}, sim::FPVector2{sim::FP::FromInt(-42), sim::fp::Zero}};
  s.count = 3;
  // Velocities are zero, so the look-ahead over the reaction time leaves everyone in place.
  // Indexes equal slots here, so holder can be read as either.
  s.players[0] = {0, 0, me, {}, ts::ECharacterState::SeekBall, sim::fp::One};
  s.players[1] = {1, 1, {sim::FP::FromInt(5), sim::FP::FromInt(20)}, {}, ts::ECharacterState::SeekBall, sim::fp::One};
  s.players[2] = {2, 0, {sim::FP::FromInt(-30), sim::FP::FromInt(-20)}, {}, ts::ECharacterState::SeekBall, sim::fp::One};
  return s;
}

sim::FPVector2 V(int32_t x, int32_t y) { return {sim::FP::FromInt(x), sim::FP::FromInt(y)}; }

// What slot 0 does with the scene over two beats of play.
struct Played {
  int moveTowards = 0;  // ticks the stick pointed within 0.3 rad of `towards`
  int dashDown = 0, taps = 0, longHolds = 0;
  int kickDown = 0, kicks = 0, kicksAimed = 0;  // aimed: released with the aim towards `towards`
};

Played Play(const Scene& s, sim::FPVector2 towards, int32_t seed = 7) {
  Played p;
  int dashRun = 0;
  bool kickWasDown = false;
  bool aimed = false;
  const sim::FPVector2 want = sim::Normalized(towards - s.players[0].at);
  // Leaves room for the weave of up to 0.25 rad that PlayedInput adds to its runs.
  const sim::FP close = sim::FP::FromRaw(62259);  // cos 0.3
  // The 96 ticks are two beats long but not aligned to them. Slot 0 starts at phase 8 of beat 4
  // (200 = 4 * 48 + 8), plays beat 5 whole and stops at phase 7 of beat 6, so three beats' draws
  // take part, and a kick charged for 8 ticks or more in the last is not seen released.
  for (int32_t tick = 200; tick < 296; ++tick) {
    const std::optional<ts::Input> played = PlayedInput(seed, 0, tick, s);
    if (!played) {
      ADD_FAILURE() << "slot 0 plays the scene";
      break;
    }
    const ts::Input& in = *played;
    if (sim::Dot(in.MoveDirection(), want) > close) ++p.moveTowards;
    if (in.Dash.IsDown()) {
      ++p.dashDown;
      ++dashRun;
    } else if (dashRun > 0) {
      (dashRun < 12 ? p.taps : p.longHolds) += 1;
      dashRun = 0;
    }
    if (in.Kick.IsDown()) {
      ++p.kickDown;
      // Overwritten while Kick is down, so the last held tick decides. The y test is there because
      // the aim stick counts only with both axes set.
      aimed = sim::Dot(in.KickDirection(), want) > close && in.KickDirection().y != sim::fp::Zero;
    } else if (kickWasDown) {
      ++p.kicks;
      if (aimed) ++p.kicksAimed;
    }
    kickWasDown = in.Kick.IsDown();
  }
  // A Dash still down at the end had no release to be counted at; a shorter one is dropped, since
  // it could yet become a tap or a hold.
  if (dashRun >= 12) ++p.longHolds;
  return p;
}

TEST(PlayedInput, ChasesTheBallAndSprintsOnlyWhenFarWithStamina) {
  // The ball is 30.4 units away, past the 9 from which a run becomes a sprint, and the mate is
  // farther from it, so slot 0 is the one to chase.
  const Played far = Play(Pitch(V(-20, 0), V(10, 5)), V(10, 5));
  EXPECT_GT(far.moveTowards, 80);
  EXPECT_GT(far.longHolds, 0) << "a sprint: Dash held past the tackle window";
  EXPECT_EQ(far.taps, 0);
  EXPECT_EQ(far.kickDown, 0) << "no kick without the ball";

  Scene tired = Pitch(V(-20, 0), V(10, 5));
  tired.players[0].stamina = sim::FP::FromRaw(6554);
  EXPECT_EQ(Play(tired, V(10, 5)).dashDown, 0) << "no sprint into exhaustion";

  // 2 units off: more than the 1.5 that counts as arrived, so it still runs, and less than 9, so
  // it does not sprint.
  const Played near = Play(Pitch(V(8, 5), V(10, 5)), V(10, 5));
  EXPECT_GT(near.moveTowards, 80);
  EXPECT_EQ(near.dashDown, 0);
}

TEST(PlayedInput, TapsDashToTackleARivalCarrierInReach) {
  Scene s = Pitch(V(3, 18), V(5, 20), 1);  // the rival holds the ball, 2.8 units away
  const Played p = Play(s, V(5, 20));
  // Dash is down for the first 4 of every 16 ticks, which from 200 to 295 gives six taps, the
  // first at 208 and the last at 288.
  EXPECT_GT(p.taps, 3) << "each press let go within the tackle window";
  EXPECT_EQ(p.longHolds, 0);
  EXPECT_GT(p.moveTowards, 80);

  s.players[0].at = V(-10, 0);  // out of reach: run and sprint, no tap
  EXPECT_EQ(Play(s, V(5, 20)).taps, 0);
}

TEST(PlayedInput, TheCarrierDribblesAtTheGoalAndLetsAChargedKickGo) {
  struct Case {
    const char* what;
    int32_t team;  // of slot 0
    sim::FPVector2 me;
  };
  for (const Case& c : {Case{"red near blue's goal", 0, V(25, 3)}, Case{"blue near red's goal", 1, V(-25, -3)}}) {
    SCOPED_TRACE(c.what);
    Scene s = Pitch(c.me, c.me, 0);
    s.players[0].team = c.team;
    // As blue, slot 0 has slot 1 for a mate, but he stands 30 units behind it, and a pass needs 4
    // units ahead.
    s.players[2].team = 1 - c.team;  // no mate to pass to
    const sim::FPVector2 goal = s.attackedGoal[static_cast<size_t>(c.team)];
    const Played p = Play(s, goal);
    EXPECT_GE(p.kicks, 1);
    EXPECT_EQ(p.kicksAimed, p.kicks) << "every kick aimed at the goal, both axes set";
    // A shot charges for 18 to 40 ticks. When beats 4, 5 and 6 all shoot, with charges c and d in
    // the first two, Kick is down for (c - 8) + d + 8 ticks, at least 36.
    EXPECT_GT(p.kickDown, 30) << "charged, not tapped";
    EXPECT_GT(p.moveTowards, 60);
    EXPECT_EQ(p.dashDown, 0) << "Dash with the ball would dodge";
  }

  // Far from the goal with no mate ahead: dribble on, no kick.
  Scene far = Pitch(V(-30, 0), V(-30, 0), 0);
  far.players[2].team = 1;
  const Played dribble = Play(far, V(42, 0));
  EXPECT_EQ(dribble.kickDown, 0);
  EXPECT_GT(dribble.moveTowards, 80);
}

TEST(PlayedInput, PassesNowAndThenToAMateAhead) {
  Scene s = Pitch(V(-30, 0), V(-30, 0), 0);
  s.players[2].at = V(-15, 4);  // the mate, 15 units nearer blue's goal
  int passes = 0;
  // The goal is 72 units away and shots start within 26 at most, so a kick here is a pass, which a
  // beat draws with 30 chances in 100.
  for (int32_t seed = 1; seed <= 20; ++seed) passes += Play(s, V(-15, 4), seed).kicksAimed;
  EXPECT_GT(passes, 3);
  EXPECT_LT(passes, 40) << "most beats dribble on";
}

TEST(PlayedInput, OffTheBallSupportsTheCarrierAndPressesKickAtARivalClose) {
  // The mate holds the ball: run to a spot ahead of it, not at it.
  Scene s = Pitch(V(20, 0), V(0, 0), 2);
  s.players[2].at = V(0, 0);
  const Played support = Play(s, V(0, 0));
  EXPECT_EQ(support.moveTowards, 0);
  EXPECT_GT(Play(s, V(10, 8)).moveTowards, 20);
  EXPECT_EQ(support.kickDown, 0) << "no rival close";

  // A rival 4 units away, the ball far: short presses of Kick aimed at him.
  Scene near = Pitch(V(5, 16), V(-30, 0), 2);
  near.players[2].at = V(-30, 0);
  const Played throws = Play(near, V(5, 20));
  // The throw window is phases 24 to 27 of a beat: ticks 216 to 219 and 264 to 267, so 2 kicks and
  // 8 ticks down. The rival is straight up the y axis; Aim turns such a direction by 0.05 rad to
  // make x non-zero, still inside the cone.
  EXPECT_GE(throws.kicks, 2);
  EXPECT_EQ(throws.kicksAimed, throws.kicks);
  EXPECT_LT(throws.kickDown, 12);
}

TEST(PlayedInput, LeavesAScenePlayedBlindWithoutTheSlotOrWithTheBallOutOfPlay) {
  Scene empty = Pitch(V(0, 0), V(10, 0));
  empty.players[0].slot = 4;
  Scene dead = Pitch(V(0, 0), V(10, 0));
  dead.ballInPlay = false;
  EXPECT_FALSE(PlayedInput(7, 0, 500, empty));
  EXPECT_FALSE(PlayedInput(7, 0, 500, dead));

  // Without a scene of tick - kReactionTicks the human plays blind.
  const Sight nothingSeen;
  // An unused entry keeps tick -1, which matches no tick from 0 on; negative ticks are refused
  // before they could index the array.
  EXPECT_EQ(nothingSeen.At(0), nullptr);
  EXPECT_EQ(nothingSeen.At(-3), nullptr);
  const Humans humans(7, 1, std::nullopt, false);
  // Tick 500 asks for the scene of 488, gets none and falls back to the generated script, as with
  // no sight at all.
  EXPECT_EQ(humans.WireAt(0, 500, &nothingSeen), humans.WireAt(0, 500));
}

TEST(Humans, RecordsAndThePrivateLobby) {
  std::string error;
  std::optional<InputScript> script = InputScript::Parse("10 5 dash", error);
  ASSERT_TRUE(script) << error;
  const Humans lobby(3, 2, script, true);
  EXPECT_EQ(lobby.Slots(), 0b100011);  // slots 0 and 1, and the script's 5
  EXPECT_EQ(lobby.Host(), 0);

  // The lobby takes three ticks: the record at 3, the team request at 4 and, for the host, the
  // restart at 5. Slot 5 is human through its script line alone and takes part like the others.
  for (int32_t slot : {0, 1, 5}) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    EXPECT_TRUE(lobby.RecordAt(slot, Humans::kJoinTick - 1).empty());
    const ts::WireResult<ts::RuntimePlayer> player = ts::RuntimePlayer::FromByteArray(lobby.RecordAt(slot, Humans::kJoinTick));
    ASSERT_TRUE(player.ok()) << player.error;
    EXPECT_EQ(player.value.username, Humans::Name(slot));
    EXPECT_EQ(player.value.preferredTeam, slot % 2);

    const auto request = lobby.CommandAt(slot, Humans::kJoinTick + 1);
    ASSERT_TRUE(request && std::holds_alternative<ts::CommandRequestATeam>(*request));
    EXPECT_EQ(std::get<ts::CommandRequestATeam>(*request), (ts::CommandRequestATeam{slot, slot % 2}));
    const auto start = lobby.CommandAt(slot, Humans::kJoinTick + 2);
    EXPECT_EQ(start.has_value(), slot == 0) << "only the host starts the match";
  }
  EXPECT_FALSE(lobby.CommandAt(2, Humans::kJoinTick + 1)) << "not a human";
  EXPECT_TRUE(lobby.RecordAt(2, Humans::kJoinTick).empty());

  const Humans publicMatch(3, 2, std::nullopt, false);
  for (int32_t tick = 1; tick < 20; ++tick) EXPECT_FALSE(publicMatch.CommandAt(0, tick));
  EXPECT_EQ(Humans(3, 0, std::nullopt, true).Host(), -1);
}

}  // namespace
}  // namespace runner
