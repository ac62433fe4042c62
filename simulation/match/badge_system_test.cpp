/*
 * Checks which badges come out of goals, tackles, knockbacks, catches and the end of a match. A
 * test opens a BadgeMatch, sets up entities inside Tick's callback and raises the event under test
 * there; the lines the match recorded are then compared with the expected ones, order included.
 * Entity references exist only once the callback has made them, so expected lines are mostly built
 * there and read after the tick. The table tests take a new match for each case, so no score,
 * charge or clock carries over, while the hat-trick and last-ball tests keep one match over
 * several ticks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/engine_signals.h"
#include "platform/sim/fp_vector.h"
#include "simulation/events/signals.h"
#include "simulation/match/badge_match_test_fixture.h"
#include "simulation/match/badge_system.h"
#include "simulation/match/game_system.h"
#include "simulation/match/goal_system.h"

namespace ts {
namespace {

using namespace sim::literals;
using test::BadgeMatch;
using test::Earned;
using test::kBlue;
using test::kBot;
using test::kRed;
using Lines = std::vector<std::string>;

// Two red characters, a blue one, the ball and both goals, in a running round.
struct Pitch {
  // A goal entity is named after the team it counts for: the red scorer earns Goal for a ball in
  // forRed and nothing for one in forBlue.
  sim::EntityRef scorer, mate, opponent, ball, forRed, forBlue;

  // All three characters are bots, so an award to one of them gives a badge line without a local
  // line, which AwardBadge raises only for a receiver with a PlayerLink. Each construction adds
  // new entities to the frame, so build one Pitch per match and keep it.
  Pitch(sim::Frame& f, const BadgeMatch& m) {
    scorer = test::AddCharacter(f, kRed, kBot, m.quick);
    mate = test::AddCharacter(f, kRed, kBot, m.quick);
    opponent = test::AddCharacter(f, kBlue, kBot, m.quick);
    ball = test::AddBall(f);
    forRed = test::AddGoal(f, kRed);
    forBlue = test::AddGoal(f, kBlue);
    test::TheGame(f).state = EGameState::RoundRunning;
  }
  // Looks the component up in the given frame on every call. Pitch holds only entity references,
  // which is why it can outlive the tick that built it.
  Ball& TheBall(sim::Frame& f) const { return f.Get<Ball>(ball); }
};

// The ball enters the goal, as the physics system reports it: GoalSystem
// raises the goal with the ball's last holder as scorer.
void ScoreInto(sim::Frame& f, sim::EntityRef goal, sim::EntityRef ball) {
  // The goal comes first in the pair and the ball second. No scorer is passed: the caller must
  // have set the ball's lastPlayerHeld, or the goal earns nobody a badge.
  sim::Raise(f, &sim::ISignalOnTriggerEnter2D::OnTriggerEnter2D, sim::TriggerInfo2D{goal, ball});
}

// Each case is a single goal in its own match, so the scorer's goal count ends at 1 and HatTrick,
// which needs exactly 3, cannot appear.
TEST(BadgeSystem, AGoalEarnsItsScorerBadgesByKind) {
  struct Case {
    const char* name;
    // May be empty, as for the ground goal; calling an empty std::function throws, so the loop
    // checks it first.
    std::function<void(sim::Frame&, const Pitch&)> arrange;  // the ball's last holder is the scorer
    std::function<Lines(const Pitch&)> badges;
    // Sends the ball into forBlue while the scorer stays red. OnGoal then returns before its first
    // award, so the team-mate gets no Assist either.
    bool ownGoal = false;
  };
  const auto goal = [](const Pitch& p) { return Earned(p.scorer, EBadges::Goal); };
  const std::vector<Case> cases = {
      {"ground goal", {}, [&](const Pitch& p) { return Lines{goal(p)}; }},
      {"own goal, with a team-mate's pass before",
       [](sim::Frame& f, const Pitch& p) { p.TheBall(f).prevPlayerHeld = p.mate; },
       [](const Pitch&) { return Lines{}; }, true},
      {"no scorer", [](sim::Frame& f, const Pitch& p) { p.TheBall(f).lastPlayerHeld = sim::EntityRef::None(); },
       [](const Pitch&) { return Lines{}; }},
      {"a scorer without a team", [](sim::Frame& f, const Pitch& p) { f.Remove<TeamLink>(p.scorer); },
       [](const Pitch&) { return Lines{}; }},
      {"lob: in the air from a kick at 0.01",
       [](sim::Frame& f, const Pitch& p) {
         // Raw 655 is the ground-kick limit itself, and OnGoal asks for a height strictly above
         // it, so this is no aerial goal. The ball then stands one raw step above zero, the least
         // height that still makes a lob.
         p.TheBall(f).InitialKickVerticalPosition = sim::FP::FromRaw(655);
         f.Get<sim::Transform2DVertical>(p.ball).position = sim::FP::FromRaw(1);
       },
       [&](const Pitch& p) { return Lines{goal(p), Earned(p.scorer, EBadges::LobGoal)}; }},
      {"aerial: on the ground from a kick above 0.01",
       [](sim::Frame& f, const Pitch& p) { p.TheBall(f).InitialKickVerticalPosition = sim::FP::FromRaw(656); },
       [&](const Pitch& p) { return Lines{goal(p), Earned(p.scorer, EBadges::AerialGoal)}; }},
      {"aerial: in the air from a kick above 0.01",
       [](sim::Frame& f, const Pitch& p) {
         // Both heights would qualify here, but the kick height is tested first and the ball's own
         // height only in the else branch, so the goal earns AerialGoal and no LobGoal.
         p.TheBall(f).InitialKickVerticalPosition = sim::FP::FromRaw(656);
         f.Get<sim::Transform2DVertical>(p.ball).position = 2_fp;
       },
       [&](const Pitch& p) { return Lines{goal(p), Earned(p.scorer, EBadges::AerialGoal)}; }},
      {"assist: the previous holder is the scorer",
       [](sim::Frame& f, const Pitch& p) { p.TheBall(f).prevPlayerHeld = p.scorer; },
       [&](const Pitch& p) { return Lines{goal(p)}; }},
      {"assist: the previous holder is an opponent",
       [](sim::Frame& f, const Pitch& p) { p.TheBall(f).prevPlayerHeld = p.opponent; },
       [&](const Pitch& p) { return Lines{goal(p)}; }},
      {"assist: the previous holder is a team-mate",
       [](sim::Frame& f, const Pitch& p) { p.TheBall(f).prevPlayerHeld = p.mate; },
       [&](const Pitch& p) { return Lines{goal(p), Earned(p.mate, EBadges::Assist)}; }},
      {"overtime", [](sim::Frame& f, const Pitch&) { test::TheGame(f).clock = EGameClockState::Overtime; },
       [&](const Pitch& p) { return Lines{goal(p), Earned(p.scorer, EBadges::OvertimeGoal)}; }},
      {"every kind at once, in order",
       [](sim::Frame& f, const Pitch& p) {
         // The kick height is left as AddBall set it, so the raised ball makes this a lob. An
         // aerial goal cannot be added, since the two exclude each other.
         test::TheGame(f).clock = EGameClockState::Overtime;
         p.TheBall(f).prevPlayerHeld = p.mate;
         f.Get<sim::Transform2DVertical>(p.ball).position = 1_fp;
       },
       [&](const Pitch& p) {
         // The order is that of the awards in OnGoal; moving one of them there breaks this case
         // even if the same badges are earned.
         return Lines{goal(p), Earned(p.scorer, EBadges::LobGoal), Earned(p.scorer, EBadges::OvertimeGoal),
                      Earned(p.mate, EBadges::Assist)};
       }},
  };
  for (const Case& c : cases) {
    BadgeMatch m;
    Lines expected;
    ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
      const Pitch p(f, m);
      // Set before arrange runs, so that a case can still take the holder away, as "no scorer"
      // does.
      p.TheBall(f).lastPlayerHeld = p.scorer;
      if (c.arrange) c.arrange(f, p);
      ScoreInto(f, c.ownGoal ? p.forBlue : p.forRed, p.ball);
      expected = c.badges(p);
    })) << m.error();
    EXPECT_EQ(m.TakeBadges(), expected) << c.name;
  }
}

TEST(BadgeSystem, TheThirdGoalIsAHatTrickAndTheFourthIsNot) {
  BadgeMatch m;
  // Optional because the Pitch can only be built inside a tick, yet its entities are needed in the
  // later ones.
  std::optional<Pitch> p;
  ASSERT_TRUE(m.Tick([&](sim::Frame& f) { p.emplace(f, m); }));
  std::vector<Lines> perGoal;
  for (int goal = 1; goal <= 4; ++goal) {
    // Every goal gets its own tick, and the state, the ball and its holder are set again each time
    // because the previous goal has changed them.
    ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
      test::TheGame(f).state = EGameState::RoundRunning;  // back from the last goal's RoundEnding
      p->TheBall(f).CurrentState = EBallState::Kick;       // and the goal's parked ball back in play
      p->TheBall(f).lastPlayerHeld = p->scorer;
      ScoreInto(f, p->forRed, p->ball);
    })) << m.error();
    // Taking the badges after each tick keeps the goals apart, so the result shows which goal
    // earned what and not just the total.
    perGoal.push_back(m.TakeBadges());
  }
  const std::string goal = Earned(p->scorer, EBadges::Goal);
  // The fourth goal's charge (4 x 30) lights the fire, but earns no HatTrick.
  EXPECT_EQ(perGoal, (std::vector<Lines>{{goal},
                                         {goal},
                                         {goal, Earned(p->scorer, EBadges::HatTrick)},
                                         {goal, Earned(p->scorer, EBadges::OnFire)}}));
}

TEST(BadgeSystem, OvertimeGoalReadsTheClockAsItStoodBeforeTheGoal) {
  BadgeMatch m;
  std::optional<Pitch> p;
  // 15 s before time, a goal sets the clock back for a last ball: it is a
  // goal of regular time, though the clock reads LastBall afterwards.
  ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
    p.emplace(f, m);
    // The clock is not set by hand here: the goal itself must move it to LastBall, since the test
    // is about the order of that change and the badge.
    test::TheGame(f).gameTime = 285_fp;
    p->TheBall(f).lastPlayerHeld = p->scorer;
    ScoreInto(f, p->forRed, p->ball);
  })) << m.error();
  EXPECT_EQ(m.TakeBadges(), Lines{Earned(p->scorer, EBadges::Goal)});
  // Without this check the expectation above would also hold if the clock had never moved, and
  // would prove nothing about the order.
  ASSERT_EQ(test::TheGame(m.Frame()).clock, EGameClockState::LastBall);

  // Ticks through the pause after the goal until play resumes. The bound turns a round that never
  // starts into a failure instead of an endless loop.
  for (int32_t t = 0; test::TheGame(m.Frame()).state != EGameState::RoundRunning; ++t) {
    ASSERT_LT(t, 2000) << "the last-ball round never started";
    ASSERT_TRUE(m.Tick()) << m.error();
  }
  ASSERT_EQ(test::TheGame(m.Frame()).clock, EGameClockState::LastBall);
  // Drops the lines recorded while waiting, so that the next comparison sees the second goal
  // alone.
  m.Take();
  ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
    p->TheBall(f).CurrentState = EBallState::Kick;  // the kick-off brings the match's ball back, not this one
    // The opponent is blue and forBlue counts for blue, so this is no own goal. The clock already
    // read LastBall before it, which is what earns OvertimeGoal.
    p->TheBall(f).lastPlayerHeld = p->opponent;
    ScoreInto(f, p->forBlue, p->ball);
  })) << m.error();
  EXPECT_EQ(m.TakeBadges(), (Lines{Earned(p->opponent, EBadges::Goal), Earned(p->opponent, EBadges::OvertimeGoal)}));
}

// The rotation that makes a facing `degrees` away from +x (135 exactly).
sim::FP Rotation(int64_t degrees) { return sim::FP::FromRaw(sim::fp::Pi.raw * degrees / 180); }

// The cases follow the order of checks in GotTackledResponse: a stunned or exhausted target ends
// it, then a head-on clash, then a dodge, and only then a steal. A case therefore often meets a
// later condition too, to show that the earlier one wins.
TEST(BadgeSystem, ATackleEarnsTheTackledADodgeOrTheTacklerASteal) {
  enum class Result { None, Dodge, Steal };
  struct Case {
    const char* name;
    ECharacterState state;
    bool dodgeBuffer;
    bool inEnemyGoalArea;
    // Turned into the tackled character's rotation; the tackler's is left as it was created.
    int64_t degreesApart;
    // Sets the target's Ball whatever its state, because the steal looks at that reference and not
    // at HoldBall.
    bool holdsBall;
    bool bothAirborne;
    Result result;
  };
  using S = ECharacterState;
  const Case cases[] = {
      {"dodge", S::HoldBall, true, false, 0, true, false, Result::Dodge},
      {"dodge without the ball", S::SeekBall, true, false, 0, false, false, Result::Dodge},
      {"no dodge in the enemy goal area", S::HoldBall, true, true, 0, true, false, Result::Steal},
      {"steal", S::HoldBall, false, false, 0, true, false, Result::Steal},
      {"nothing to steal", S::SeekBall, false, false, 0, false, false, Result::None},
      {"facings count only against a tackle", S::HoldBall, false, false, 180, true, false, Result::Steal},
      {"steal with both in the air", S::HoldBall, false, false, 0, true, true, Result::Steal},
      {"stunned: no dodge", S::Tackled, true, false, 0, true, false, Result::None},
      {"stunned: no steal", S::Tackled, false, false, 0, true, false, Result::None},
      {"exhausted: no dodge", S::Exhausted, true, false, 0, true, false, Result::None},
      {"exhausted: no steal", S::Exhausted, false, false, 0, true, false, Result::None},
      {"tackling, 134 degrees apart: dodge", S::TackleBall, true, false, 134, true, false, Result::Dodge},
      {"tackling, 134 degrees apart: steal", S::TackleBall, false, false, 134, true, false, Result::Steal},
      {"tackling, 134 degrees apart, both in the air: steal", S::TackleBall, false, false, 134, true, true,
       Result::Steal},
      {"head-on at 135 degrees: no dodge", S::TackleBall, true, false, 135, true, false, Result::None},
      {"head-on at 135 degrees: no steal", S::TackleBall, false, false, 135, true, false, Result::None},
      {"head-on at 180 degrees", S::TackleBall, false, true, 180, true, true, Result::None},
  };
  for (const Case& c : cases) {
    BadgeMatch m;
    Lines expected;
    ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
      const Pitch p(f, m);
      const sim::EntityRef tackler = p.opponent, tackled = p.scorer;
      Character& target = f.Get<Character>(tackled);
      target.CurrentState = c.state;
      target.IsDodgeBufferActive = c.dodgeBuffer;
      target.InEnemyGoalArea = c.inEnemyGoalArea;
      if (c.holdsBall) target.Ball = p.ball;
      // The tackler is tackling in every case, so only the target's state and facing decide
      // whether it is a clash.
      f.Get<Character>(tackler).CurrentState = ECharacterState::TackleBall;
      f.Get<sim::Transform2D>(tackled).rotation = Rotation(c.degreesApart);
      // Measures the angle with the same functions the badge code uses, so a rounding error in
      // Rotation shows up here and not as a puzzling badge.
      const sim::FP apart = sim::AngleDegrees(sim::FromAngle(sim::FP{}), sim::FromAngle(Rotation(c.degreesApart)));
      // An ASSERT inside the callback leaves only the callback; the test itself goes on to the
      // checks after the tick.
      ASSERT_LT(sim::fp::Abs(apart - sim::FP::FromInt(c.degreesApart)), 0.01_fp) << c.name;
      // The clash test is "at least 135", so a result one raw step short would turn the expected
      // None into a dodge or a steal. Being within 0.01 is not enough for this case.
      if (c.degreesApart == 135) {
        ASSERT_EQ(apart, 135_fp) << "the boundary itself";
      }
      // GotTackledResponse never reads a height, so lifting both characters must leave the result
      // as it is on the ground.
      if (c.bothAirborne) {
        f.Get<sim::Transform2DVertical>(tackler).position = 1_fp;
        f.Get<sim::Transform2DVertical>(tackled).position = 1_fp;
      }
      signals::GotTackledResponse(f, tackler, tackled, sim::FPVector2{-1_fp, sim::FP{}});
      // For Result::None neither line applies and expected stays empty, which asserts that no
      // badge at all was earned.
      if (c.result == Result::Dodge) expected = {Earned(tackled, EBadges::Dodge)};
      if (c.result == Result::Steal) expected = {Earned(tackler, EBadges::Steal)};
    })) << m.error();
    EXPECT_EQ(m.TakeBadges(), expected) << c.name;
  }
}

// KnockbackPlayer credits an instigator with a Character directly, and for a ball looks up who
// held it last; a goal is neither and earns nothing. The last case shows that AwardBadge checks
// the whole reference: the right index with another version does not exist.
TEST(BadgeSystem, KnockbacksAndStomps) {
  struct Case {
    const char* name;
    std::function<void(sim::Frame&, const Pitch&)> act;
    std::function<Lines(const Pitch&)> badges;
  };
  const std::vector<Case> cases = {
      {"a character knocks another back",
       [](sim::Frame& f, const Pitch& p) {
         signals::KnockbackPlayer(f, p.scorer, p.opponent, sim::FPVector2{}, 1_fp, 1_fp, false);
       },
       [](const Pitch& p) { return Lines{Earned(p.scorer, EBadges::Knockback)}; }},
      {"a kicked ball knocks someone back: its last holder earns it",
       [](sim::Frame& f, const Pitch& p) {
         // The ball has no Character, so the award falls through to its last holder. The next case
         // leaves this unset and expects nothing.
         p.TheBall(f).lastPlayerHeld = p.mate;
         signals::KnockbackPlayer(f, p.ball, p.opponent, sim::FPVector2{}, 1_fp, 1_fp, false);
       },
       [](const Pitch& p) { return Lines{Earned(p.mate, EBadges::Knockback)}; }},
      {"a ball nobody held",
       [](sim::Frame& f, const Pitch& p) {
         signals::KnockbackPlayer(f, p.ball, p.opponent, sim::FPVector2{}, 1_fp, 1_fp, false);
       },
       [](const Pitch&) { return Lines{}; }},
      {"anything else",
       [](sim::Frame& f, const Pitch& p) {
         signals::KnockbackPlayer(f, p.forRed, p.opponent, sim::FPVector2{}, 1_fp, 1_fp, false);
       },
       [](const Pitch&) { return Lines{}; }},
      {"a stomp, on a team-mate too",
       [](sim::Frame& f, const Pitch& p) { signals::DidStompResponse(f, p.mate); },
       [](const Pitch& p) { return Lines{Earned(p.mate, EBadges::Stomp)}; }},
      {"an award to nobody, or to an entity gone",
       [](sim::Frame& f, const Pitch& p) {
         signals::AwardBadge(f, sim::EntityRef::None(), EBadges::Stomp);
         signals::AwardBadge(f, sim::EntityRef{p.mate.index, p.mate.version + 1}, EBadges::Stomp);
       },
       [](const Pitch&) { return Lines{}; }},
  };
  for (const Case& c : cases) {
    BadgeMatch m;
    Lines expected;
    ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
      const Pitch p(f, m);
      c.act(f, p);
      expected = c.badges(p);
    })) << m.error();
    EXPECT_EQ(m.TakeBadges(), expected) << c.name;
  }
}

// The catcher's team decides first: a team-mate can only give the passer a TapPass, an opponent
// can only earn a Save. That is why a team-mate standing in its goal area still makes a pass.
TEST(BadgeSystem, ACatchSoonAfterAKickIsATapPassOrASave) {
  enum class Catcher { Mate, Opponent };
  enum class Result { None, TapPass, Save };
  struct Case {
    const char* name;
    Catcher catcher;
    // Matters only for a team-mate's catch; the saves are tried both ways to show that the target
    // is ignored there.
    bool aimedAtCatcher;
    sim::FP timer;
    // Kept raw to hit the limit exactly: 655 still counts as a kick along the ground, 656 does
    // not.
    int64_t kickHeightRaw;
    bool inGoalArea;
    Result result;
  };
  // The window is open below 2 and closed at 2 itself, so these stand on either side of the limit.
  const sim::FP soon = 1.99_fp, late = 2_fp;
  const Case cases[] = {
      {"tap pass", Catcher::Mate, true, soon, 655, false, Result::TapPass},
      {"too late for a tap pass", Catcher::Mate, true, late, 655, false, Result::None},
      {"caught by a team-mate it was not aimed at", Catcher::Mate, false, soon, 655, false, Result::None},
      {"a kick from above the ground", Catcher::Mate, true, soon, 656, false, Result::None},
      {"a team-mate in its goal area: still a pass", Catcher::Mate, true, soon, 655, true, Result::TapPass},
      {"save", Catcher::Opponent, false, soon, 655, true, Result::Save},
      {"save of a shot from the air, aimed or not", Catcher::Opponent, true, soon, 656, true, Result::Save},
      {"too late for a save", Catcher::Opponent, false, late, 655, true, Result::None},
      {"an interception outside the goal area", Catcher::Opponent, true, soon, 655, false, Result::None},
  };
  for (const Case& c : cases) {
    BadgeMatch m;
    Lines expected;
    ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
      const Pitch p(f, m);
      const sim::EntityRef passer = p.scorer;
      const sim::EntityRef catcher = c.catcher == Catcher::Mate ? p.mate : p.opponent;
      Ball& ball = p.TheBall(f);
      ball.lastPlayerHeld = passer;
      // When not aimed at the catcher, the kick is aimed at the other candidate: the opponent if
      // the mate catches, the mate if the opponent does. The target is thus a real character, just
      // the wrong one.
      ball.playerTarget = c.aimedAtCatcher ? catcher : p.mate == catcher ? p.opponent : p.mate;
      ball.Timer = c.timer;
      ball.InitialKickVerticalPosition = sim::FP::FromRaw(c.kickHeightRaw);
      f.Get<Character>(catcher).InGoalArea = c.inGoalArea;
      signals::OnBallChangeOwner(f, p.ball, sim::EntityRef::None(), catcher);
      if (c.result == Result::TapPass) expected = {Earned(passer, EBadges::TapPass)};
      if (c.result == Result::Save) expected = {Earned(catcher, EBadges::Save)};
    })) << m.error();
    EXPECT_EQ(m.TakeBadges(), expected) << c.name;
  }

  // Without a last holder, a catch is neither.
  BadgeMatch m;
  // One catch by the intended team-mate and one by an opponent in its goal area, so both branches
  // would have a candidate if there were a last holder.
  ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
    const Pitch p(f, m);
    p.TheBall(f).playerTarget = p.mate;
    f.Get<Character>(p.opponent).InGoalArea = true;
    signals::OnBallChangeOwner(f, p.ball, sim::EntityRef::None(), p.mate);
    signals::OnBallChangeOwner(f, p.ball, sim::EntityRef::None(), p.opponent);
  })) << m.error();
  EXPECT_EQ(m.TakeBadges(), Lines{});
}

// Lines of badges and their local events only.
Lines BadgeLines(BadgeMatch& m) {
  // The end of a match also records score and state lines, which the table below does not list.
  // Take drains the match, so the lines dropped here cannot be read again.
  Lines out;
  for (std::string& line : m.Take())
    if (line.starts_with("badge ") || line.starts_with("local ")) out.push_back(std::move(line));
  return out;
}

// Lose goes to everyone in the filter before the winner is looked at, so a winner has both badges
// and a draw gives Lose alone. Awards follow the order in which the characters were added.
TEST(BadgeSystem, TheMatchEndsWithMVPThenLoseAndWinForEveryLinkedCharacter) {
  struct Case {
    const char* name;
    int32_t red, blue;
    bool botScored;  // the red bot has the best score
  };
  const Case cases[] = {
      {"red wins, the bot is the MVP", 2, 1, true},
      {"blue wins, nobody scored", 0, 1, false},
      {"a draw", 3, 3, true},
  };
  for (const Case& c : cases) {
    BadgeMatch m;
    Lines expected;
    ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
      const sim::EntityRef red = test::AddCharacter(f, kRed, 0, m.quick);
      const sim::EntityRef bot = test::AddCharacter(f, kRed, kBot, m.quick);
      const sim::EntityRef blue1 = test::AddCharacter(f, kBlue, 1, m.quick);
      // The filter asks for a TeamLink as well as a PlayerLink, so player 3 appears in no expected
      // line, not even in the draw, where the winner is -1.
      test::AddCharacter(f, -1, 3, m.quick);  // linked, without a team
      const sim::EntityRef blue2 = test::AddCharacter(f, kBlue, 2, m.quick);
      if (c.botScored) f.Get<Score>(bot).score = 30;
      GoalSystem::SetGoals(f, kRed, c.red);
      GoalSystem::SetGoals(f, kBlue, c.blue);
      // Clears what the setup recorded, including the goals set just above, before the match is
      // ended.
      m.Take();
      GameSystem::EndMatch(f);

      // A character linked to a player yields two lines per award, the badge and then its local
      // event. The bot's MVP below is pushed alone for want of a PlayerLink.
      const auto both = [&](sim::EntityRef e, PlayerRef player, EBadges badge) {
        expected.push_back(Earned(e, badge));
        expected.push_back(test::EarnedLocal(player, badge));
      };
      if (c.botScored) expected.push_back(Earned(bot, EBadges::MVP));
      both(red, 0, EBadges::Lose);
      if (c.red > c.blue) both(red, 0, EBadges::Win);
      both(blue1, 1, EBadges::Lose);
      if (c.blue > c.red) both(blue1, 1, EBadges::Win);
      both(blue2, 2, EBadges::Lose);
      if (c.blue > c.red) both(blue2, 2, EBadges::Win);
    })) << m.error();
    EXPECT_EQ(BadgeLines(m), expected) << c.name;
  }
}

// The deciding goal is handled whole, with its badges, points and charge,
// before the match ends, and the MVP counts it.
TEST(BadgeSystem, TheWinningGoalComesBeforeTheEndOfTheMatch) {
  test::BadgeMatchOptions options;
  // One goal is enough to win, so the goal and the end of the match follow from a single trigger.
  options.winScore = 1;
  BadgeMatch m(std::move(options));
  sim::EntityRef scorer, other;
  ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
    // Supplies the ball, the goals and the running state; its three bots earn nothing, and the two
    // linked characters added next take the leading roles.
    const Pitch p(f, m);
    scorer = test::AddCharacter(f, kRed, 0, m.quick);
    other = test::AddCharacter(f, kBlue, 1, m.quick);
    f.Get<Score>(other).score = 50;  // ahead until the goal's 100 points
    f.Get<OnFire>(other).Charge = 50_fp;
    p.TheBall(f).lastPlayerHeld = scorer;
    ScoreInto(f, p.forRed, p.ball);
  })) << m.error();
  ASSERT_TRUE(m.Tick()) << m.error();
  using test::EarnedLocal;
  using test::ScoreOf;
  // Covers both ticks, as nothing was taken in between. The scorer goes from 100 for the goal to
  // 110, 120 and 130 with MVP, Lose and Win at 10 each, and the other from 50 to 60 with Lose. MVP
  // goes to the scorer because 100 already beats 50 when it is chosen. The goal also takes the
  // other's charge from 50 down to 30.
  EXPECT_EQ(m.Take(), (Lines{
                          "goal " + test::Name(scorer),
                          "goals 0 1",
                          Earned(scorer, EBadges::Goal),
                          EarnedLocal(0, EBadges::Goal),
                          test::StatOf(scorer, EScoreboardStats::Goals, 1),
                          ScoreOf(scorer, 100),
                          test::ChargeOf(scorer, 30_fp),
                          test::ChargeOf(other, 30_fp),
                          "joinable false",
                          Earned(scorer, EBadges::MVP),
                          EarnedLocal(0, EBadges::MVP),
                          ScoreOf(scorer, 110),
                          Earned(scorer, EBadges::Lose),
                          EarnedLocal(0, EBadges::Lose),
                          ScoreOf(scorer, 120),
                          Earned(scorer, EBadges::Win),
                          EarnedLocal(0, EBadges::Win),
                          ScoreOf(scorer, 130),
                          Earned(other, EBadges::Lose),
                          EarnedLocal(1, EBadges::Lose),
                          ScoreOf(other, 60),
                          "state 4 8",
                      }));
}

}  // namespace
}  // namespace ts
