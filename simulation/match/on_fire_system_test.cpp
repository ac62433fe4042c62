/*
 * Runs the on-fire meter through whole ticks of a bench match and checks charges, timers and the
 * order of logged events. A test builds its characters inside a Tick callback, writes components
 * or raises signals there, then reads the frame or takes the log. The callback runs after that
 * tick's meter update, so a timer set in it first advances in the following tick, and the update
 * counts below rely on that. A tick adds 1092 raw to a timer, slightly less than a sixtieth of a
 * second, so a limit in whole seconds is met one update late: 5 s at the 301st update, not the
 * 300th.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/engine_signals.h"
#include "simulation/events/signals.h"
#include "simulation/match/badge_match_test_fixture.h"
#include "simulation/match/on_fire_system.h"

namespace ts {
namespace {

using namespace sim::literals;
using test::BadgeMatch;
using test::ChargeOf;
using test::Earned;
using test::kBlue;
using test::kBot;
using test::kRed;
using Lines = std::vector<std::string>;

// The stored value, read from the frame; ChargeOf, by contrast, builds the log line a test
// expects.
sim::FP ChargeOn(sim::Frame& f, sim::EntityRef e) { return f.Get<OnFire>(e).Charge; }
sim::FP TimerOn(sim::Frame& f, sim::EntityRef e) { return f.Get<OnFire>(e).timer; }

// The charge lines of the log so far, emptied.
Lines TakeCharges(BadgeMatch& m) {
  // Take hands over the whole log, so lines of other kinds are lost here. A test that needs both
  // kinds must call Take itself and sort them, as the goal test does.
  Lines out;
  for (std::string& line : m.Take())
    if (line.starts_with("charge ")) out.push_back(std::move(line));
  return out;
}

// Raises the trigger signal for a ball entering a goal, so the match's own goal handling picks the
// scorer and awards the badges instead of the test doing it.
void ScoreInto(sim::Frame& f, sim::EntityRef goal, sim::EntityRef ball) {
  sim::Raise(f, &sim::ISignalOnTriggerEnter2D::OnTriggerEnter2D, sim::TriggerInfo2D{goal, ball});
}

// The award that fills the meter lights the fire inside it: the OnFire
// badge with its points comes before the award's handler goes on.
TEST(OnFireSystem, FillingTheMeterLightsTheFireInsideTheAward) {
  BadgeMatch m;
  sim::EntityRef stomper, scorer, mate;
  ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
    stomper = test::AddCharacter(f, kBlue, kBot, m.quick);
    // A Stomp is worth 10 here, so 95 + 10 is clamped to exactly 100, the one value that counts as
    // on fire.
    f.Get<OnFire>(stomper).Charge = 95_fp;
    EXPECT_FALSE(OnFireSystem::IsOnFire(f, stomper));
    signals::AwardBadge(f, stomper, EBadges::Stomp);
    // Checked before the callback ends: the award call returns with the meter already full,
    // without waiting for an update.
    EXPECT_TRUE(OnFireSystem::IsOnFire(f, stomper));
  })) << m.error();
  // The Stomp is counted and scored before its charge arrives. The OnFire badge is then awarded
  // from within that charge change and brings 10 points but no counter and no further charge,
  // because the meter is already full when it comes in.
  EXPECT_EQ(m.Take(), (Lines{Earned(stomper, EBadges::Stomp), test::StatOf(stomper, EScoreboardStats::Steals, 1),
                             test::ScoreOf(stomper, 10), ChargeOf(stomper, 100_fp),
                             Earned(stomper, EBadges::OnFire), test::ScoreOf(stomper, 20)}));

  // A goal from the air with an assist: the fire is lit by the Goal badge,
  // before AerialGoal (which then adds no charge) and the Assist.
  ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
    scorer = test::AddCharacter(f, kRed, kBot, m.quick);
    mate = test::AddCharacter(f, kRed, kBot, m.quick);
    // A Goal is worth 30, so 80 + 30 is cut to 100 and the scorer catches fire on the first of its
    // badges.
    f.Get<OnFire>(scorer).Charge = 80_fp;
    const sim::EntityRef ball = test::AddBall(f);
    Ball& b = f.Get<Ball>(ball);
    // The last holder is credited with the goal and the holder before it, a team-mate, with the
    // assist.
    b.lastPlayerHeld = scorer;
    b.prevPlayerHeld = mate;
    b.InitialKickVerticalPosition = 1_fp;
    test::TheGame(f).state = EGameState::RoundRunning;
    ScoreInto(f, test::AddGoal(f, kRed), ball);
  })) << m.error();
  // Scoring also logs goal and state lines. They are filtered out so that the comparison covers
  // badges, counters, points and charge alone.
  Lines badges;
  for (std::string& line : m.Take())
    if (!line.starts_with("goal") && !line.starts_with("state")) badges.push_back(std::move(line));
  // The points add up in award order: 100 for the Goal, 110 with OnFire, 120 with AerialGoal. The
  // blue stomper's team concedes, yet no charge line of its own appears, because it is still on
  // fire from the first tick and ignores the loss.
  EXPECT_EQ(badges, (Lines{Earned(scorer, EBadges::Goal), test::StatOf(scorer, EScoreboardStats::Goals, 1),
                           test::ScoreOf(scorer, 100), ChargeOf(scorer, 100_fp), Earned(scorer, EBadges::OnFire),
                           test::ScoreOf(scorer, 110), Earned(scorer, EBadges::AerialGoal),
                           test::ScoreOf(scorer, 120), Earned(mate, EBadges::Assist),
                           test::StatOf(mate, EScoreboardStats::Assists, 1), test::ScoreOf(mate, 10),
                           ChargeOf(mate, 20_fp)}));
}

// Covers the three outcomes separately: the charge, the timer and whether an event is sent. A
// badge can reset the timer without moving the charge, and a loss moves the charge without
// touching the timer.
TEST(OnFireSystem, ChargeChangesOnlyWhereItMoves) {
  struct Case {
    const char* name;
    bool tutorial;
    sim::FP charge, timer;
    std::function<void(sim::Frame&, sim::EntityRef)> act;
    sim::FP chargeAfter, timerAfter;
    bool chargeEvent;
  };
  const auto award = [](EBadges badge) {
    return [badge](sim::Frame& f, sim::EntityRef e) { signals::AwardBadge(f, e, badge); };
  };
  // No instigator is named, so the target's loss is the one charge change the knockback can cause.
  const auto knockedBack = [](sim::Frame& f, sim::EntityRef e) {
    signals::KnockbackPlayer(f, sim::EntityRef::None(), e, sim::FPVector2{}, 1_fp, 1_fp, false);
  };
  // A knockback costs 10 here. From 40 it leaves 30; from 4 it stops at 0 and still sends an
  // event, since the value moved; from 0 it changes nothing and sends none. In the tutorial a Goal
  // still resets the timer from 3 to 0, because the reset comes before the charge change that the
  // tutorial blocks.
  const Case cases[] = {
      {"a gain resets the timer", false, 40_fp, 3_fp, award(EBadges::Stomp), 50_fp, 0_fp, true},
      {"a badge without a gain resets only the timer", false, 40_fp, 3_fp, award(EBadges::HatTrick), 40_fp, 0_fp,
       false},
      {"on fire: a gain neither adds nor resets", false, 100_fp, 3_fp, award(EBadges::Goal), 100_fp, 3_fp, false},
      {"a loss", false, 40_fp, 3_fp, knockedBack, 30_fp, 3_fp, true},
      {"a loss on an empty meter", false, 0_fp, 3_fp, knockedBack, 0_fp, 3_fp, false},
      {"a loss below 0 stops at 0", false, 4_fp, 3_fp, knockedBack, 0_fp, 3_fp, true},
      {"tutorial: no gain, and no fire", true, 95_fp, 3_fp, award(EBadges::Goal), 95_fp, 0_fp, false},
      {"tutorial: no loss", true, 40_fp, 3_fp, knockedBack, 40_fp, 3_fp, false},
  };
  // A new match for each case keeps the log free of earlier cases and lets the tutorial option
  // differ.
  for (const Case& c : cases) {
    test::BadgeMatchOptions options;
    options.tutorial = c.tutorial;
    BadgeMatch m(std::move(options));
    sim::EntityRef e;
    ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
      e = test::AddCharacter(f, kRed, kBot, m.quick);
      f.Get<OnFire>(e).Charge = c.charge;
      f.Get<OnFire>(e).timer = c.timer;
      c.act(f, e);
    })) << m.error();
    EXPECT_EQ(ChargeOn(m.Frame(), e), c.chargeAfter) << c.name;
    EXPECT_EQ(TimerOn(m.Frame(), e), c.timerAfter) << c.name;
    // Compares the complete list of charge lines, so a second event or an unwanted one fails as
    // surely as a missing one.
    EXPECT_EQ(TakeCharges(m), c.chargeEvent ? Lines{ChargeOf(e, c.chargeAfter)} : Lines{}) << c.name;
  }
}

// Each case raises one setback and compares all four charges, which also shows who must not be
// affected. The losses here are 10 for a stomp, 10 for a knockback, 15 for a tackle with the ball
// and 20 for a conceded goal.
TEST(OnFireSystem, SetbacksCostTheirLoss) {
  // Two red characters and two blue ones, at 50 each; the first red one is
  // the one hit (at 100 with `onFire`).
  struct Team {
    sim::EntityRef red, red2, blue, blue2, ball, forRed, forBlue;
  };
  struct Case {
    const char* name;
    std::function<void(sim::Frame&, const Team&)> act;
    std::array<int64_t, 4> charges;  // red, red2, blue, blue2
    bool onFire = false;
  };
  // The entities do not exist yet when the table is built, so the cases hold pointers to Team
  // members and look them up once the match has filled the Team in.
  const auto stompedBy = [](sim::EntityRef Team::*jumper) {
    return [jumper](sim::Frame& f, const Team& t) { signals::GotStompedResponse(f, t.red, t.*jumper); };
  };
  const auto knockedBackBy = [](sim::EntityRef Team::*instigator) {
    return [instigator](sim::Frame& f, const Team& t) {
      signals::KnockbackPlayer(f, t.*instigator, t.red, sim::FPVector2{}, 1_fp, 1_fp, false);
    };
  };
  const auto tackled = [](bool withBall) {
    return [withBall](sim::Frame& f, const Team& t) { signals::CharacterGotTackled(f, t.red, withBall); };
  };
  const auto goal = [](sim::EntityRef Team::*scorer, sim::EntityRef Team::*into) {
    return [scorer, into](sim::Frame& f, const Team& t) {
      // A null member pointer stands for a ball nobody held. It has to be tested before use,
      // because applying it to t would be undefined.
      f.Get<Ball>(t.ball).lastPlayerHeld = scorer != nullptr ? t.*scorer : sim::EntityRef::None();
      ScoreInto(f, t.*into, t.ball);
    };
  };
  // Knockback also pays its instigator 10 when that is a character, team-mate or not, hence the
  // 60s; a ball earns nothing. The stomp signal by itself gives the jumper nothing. When blue
  // scores, the scorer goes from 50 to 80 while both reds fall to 30. An own goal returns before
  // any loss, because the scorer's team is not the goal's scoring team.
  const Case cases[] = {
      {"stomped by a team-mate", stompedBy(&Team::red2), {50, 50, 50, 50}},
      {"stomped by an opponent", stompedBy(&Team::blue), {40, 50, 50, 50}},
      {"knocked back by a kicked ball", knockedBackBy(&Team::ball), {40, 50, 50, 50}},
      {"knocked back by a team-mate", knockedBackBy(&Team::red2), {40, 60, 50, 50}},
      {"knocked back by an opponent", knockedBackBy(&Team::blue), {40, 50, 60, 50}},
      {"tackled with the ball", tackled(true), {35, 50, 50, 50}},
      {"tackled without the ball", tackled(false), {50, 50, 50, 50}},
      {"blue scores: red concedes", goal(&Team::blue, &Team::forBlue), {30, 30, 80, 50}},
      {"an own goal costs nobody anything", goal(&Team::blue, &Team::forRed), {50, 50, 50, 50}},
      {"a goal without a scorer: the conceding team", goal(nullptr, &Team::forBlue), {30, 30, 50, 50}},
      {"on fire: stomped by an opponent", stompedBy(&Team::blue), {100, 50, 50, 50}, true},
      {"on fire: knocked back", knockedBackBy(&Team::ball), {100, 50, 50, 50}, true},
      {"on fire: tackled with the ball", tackled(true), {100, 50, 50, 50}, true},
      {"on fire: blue scores", goal(&Team::blue, &Team::forBlue), {100, 30, 80, 50}, true},
  };
  for (const Case& c : cases) {
    BadgeMatch m;
    Team t;
    ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
      t.red = test::AddCharacter(f, kRed, kBot, m.quick);
      t.red2 = test::AddCharacter(f, kRed, kBot, m.quick);
      t.blue = test::AddCharacter(f, kBlue, kBot, m.quick);
      t.blue2 = test::AddCharacter(f, kBlue, kBot, m.quick);
      for (sim::EntityRef e : {t.red, t.red2, t.blue, t.blue2}) f.Get<OnFire>(e).Charge = 50_fp;
      // Has to follow the loop above, which would otherwise put the first red character back to
      // 50.
      if (c.onFire) f.Get<OnFire>(t.red).Charge = 100_fp;
      t.ball = test::AddBall(f);
      t.forRed = test::AddGoal(f, kRed);
      t.forBlue = test::AddGoal(f, kBlue);
      test::TheGame(f).state = EGameState::RoundRunning;
      c.act(f, t);
    })) << m.error();
    sim::Frame& f = m.Frame();
    const std::array<int64_t, 4> charges = {ChargeOn(f, t.red).AsInt(), ChargeOn(f, t.red2).AsInt(),
                                            ChargeOn(f, t.blue).AsInt(), ChargeOn(f, t.blue2).AsInt()};
    EXPECT_EQ(charges, c.charges) << c.name;
  }
}

TEST(OnFireSystem, TimersRunOnlyInRounds) {
  // Steps through the states by their numeric value, so a state added between these two is covered
  // too.
  for (int32_t s = static_cast<int32_t>(EGameState::MatchWarmup); s <= static_cast<int32_t>(EGameState::MatchFinished);
       ++s) {
    const auto state = static_cast<EGameState>(s);
    BadgeMatch m;
    sim::EntityRef e;
    ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
      e = test::AddCharacter(f, kRed, kBot, m.quick);
      test::TheGame(f).state = state;
    })) << m.error();
    m.Ticks(10);
    const bool round = state >= EGameState::RoundStarting && state <= EGameState::RoundFinished;
    // Ten updates give 10 x 1092 = 10920 raw. The tick that created the character is not among
    // them, since its update had already run when the callback set the state.
    EXPECT_EQ(TimerOn(m.Frame(), e), round ? sim::FP::FromRaw(10 * 1092) : sim::FP{}) << "state " << s;
  }
}

// Two characters test the limit from both sides: `edge` is placed so that it lands exactly on 5 s,
// while `idle` gets there by counted updates.
TEST(OnFireSystem, TheMeterDrainsEveryTickOnceTheTimerReachesTheFallOff) {
  BadgeMatch m;
  sim::EntityRef idle, edge;
  ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
    idle = test::AddCharacter(f, kRed, kBot, m.quick);  // timerFallOff 5, 1 a tick
    edge = test::AddCharacter(f, kBlue, kBot, m.quick);
    f.Get<OnFire>(idle).Charge = 50_fp;
    f.Get<OnFire>(edge).Charge = 50_fp;
    signals::AwardBadge(f, idle, EBadges::HatTrick);  // the reset
    f.Get<OnFire>(edge).timer = 5_fp - f.DeltaTime();  // the next update reaches 5 s exactly
    test::TheGame(f).state = EGameState::RoundRunning;
  })) << m.error();
  // Drops the lines of the set-up tick, so that the next check sees the first drain alone.
  m.Take();
  ASSERT_TRUE(m.Tick()) << m.error();
  EXPECT_EQ(TakeCharges(m), Lines{ChargeOf(edge, 49_fp)}) << "at the fall-off itself";

  m.Ticks(299);  // updates 2 to 300 since the reset: 300 x 1092 is just below 5 s
  EXPECT_EQ(ChargeOn(m.Frame(), idle), 50_fp);
  m.Take();
  // Updates 301 and 302. The timer is not reset by draining, so it stays past the limit and each
  // further update takes 1 more: 50, 49, 48.
  m.Ticks(2);
  EXPECT_EQ(ChargeOn(m.Frame(), idle), 48_fp) << "the 301st update drains, and so does every one after it";

  // A badge (after this tick's drain) holds the drain off for another 300 updates.
  ASSERT_TRUE(m.Tick([&](sim::Frame& f) { signals::AwardBadge(f, idle, EBadges::MVP); })) << m.error();
  // The tick's own update, the 303rd, took 48 to 47 before the badge reset the timer. MVP adds no
  // charge, so the wait starts again from 47.
  ASSERT_EQ(ChargeOn(m.Frame(), idle), 47_fp);
  m.Ticks(300);
  EXPECT_EQ(ChargeOn(m.Frame(), idle), 47_fp);
  m.Ticks(1);
  EXPECT_EQ(ChargeOn(m.Frame(), idle), 46_fp);
}

// The end of the fire needs a timer strictly above 10 s, whereas the drain starts at its limit
// itself. `edge` checks that boundary and `lit` checks a fire started by a real award.
TEST(OnFireSystem, TheFireGoesOutOnceTheTimerPassesItsTime) {
  BadgeMatch m;
  sim::EntityRef lit, edge;
  ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
    lit = test::AddCharacter(f, kRed, kBot, m.quick);  // timerFallOffAfterOnFire 10
    edge = test::AddCharacter(f, kBlue, kBot, m.quick);
    f.Get<OnFire>(lit).Charge = 95_fp;
    signals::AwardBadge(f, lit, EBadges::Stomp);
    // Written straight into the component, so this fire starts without a charge event or an OnFire
    // badge.
    f.Get<OnFire>(edge).Charge = 100_fp;
    // Two updates bring this timer to exactly 10 s, and the third takes it past.
    f.Get<OnFire>(edge).timer = 10_fp - f.DeltaTime() * 2;
    test::TheGame(f).state = EGameState::RoundRunning;
  })) << m.error();
  ASSERT_TRUE(OnFireSystem::IsOnFire(m.Frame(), lit));
  m.Take();
  m.Ticks(2);
  EXPECT_EQ(TakeCharges(m), Lines{}) << "at 10 s exactly the fire still burns";
  m.Ticks(1);
  // A single line, although the timer is also past the 5 s drain limit: the drain that follows in
  // the same update finds 0, is clamped to 0 and sends no event.
  EXPECT_EQ(TakeCharges(m), Lines{ChargeOf(edge, 0_fp)});

  // These 597 join the 3 updates above. The silence also covers `edge`, whose empty meter stays at
  // 0 without events.
  m.Ticks(597);  // 600 updates since the fire was lit: 655200 raw, below 10 s
  EXPECT_TRUE(OnFireSystem::IsOnFire(m.Frame(), lit));
  EXPECT_EQ(TakeCharges(m), Lines{}) << "a burning meter does not drain";
  // The 601st update reaches 656292 raw, past 10 s, and the whole charge goes at once.
  m.Ticks(1);
  EXPECT_FALSE(OnFireSystem::IsOnFire(m.Frame(), lit));
  EXPECT_EQ(TakeCharges(m), Lines{ChargeOf(lit, 0_fp)});
}

// One update pass takes its timings from the first character it visits and applies them to the
// rest, so swapping the creation order changes the result for both characters.
TEST(OnFireSystem, TheFirstCharactersTimingsHoldForAll) {
  struct Case {
    const char* name;
    bool quickFirst;
    int64_t afterOneSecond;     // both, 61 updates after the reset
    int64_t afterFiveSeconds;   // both, 301 updates after the reset
  };
  // quick: drains 1 a tick from 5 s; slow: 5 a tick from 1 s.
  const Case cases[] = {
      {"quick first", true, 50, 49},
      {"slow first", false, 45, 0},
  };
  // With slow first, 60 updates make 65520 raw, just short of 1 s, so the 61st is the first to
  // drain: 50 - 5 = 45. Ten such drains empty the meter, well before update 301. With quick first,
  // the 301st update is the first drain, leaving 49.
  for (const Case& c : cases) {
    BadgeMatch m;
    sim::EntityRef first, second;
    ASSERT_TRUE(m.Tick([&](sim::Frame& f) {
      first = test::AddCharacter(f, kRed, kBot, c.quickFirst ? m.quick : m.slow);
      second = test::AddCharacter(f, kBlue, kBot, c.quickFirst ? m.slow : m.quick);
      for (sim::EntityRef e : {first, second}) {
        f.Get<OnFire>(e).Charge = 50_fp;
        signals::AwardBadge(f, e, EBadges::HatTrick);
      }
      test::TheGame(f).state = EGameState::RoundRunning;
    })) << m.error();
    m.Ticks(61);
    EXPECT_EQ(ChargeOn(m.Frame(), first).AsInt(), c.afterOneSecond) << c.name;
    EXPECT_EQ(ChargeOn(m.Frame(), second).AsInt(), c.afterOneSecond) << c.name;
    m.Ticks(240);
    EXPECT_EQ(ChargeOn(m.Frame(), first).AsInt(), c.afterFiveSeconds) << c.name;
    EXPECT_EQ(ChargeOn(m.Frame(), second).AsInt(), c.afterFiveSeconds) << c.name;
  }
}

// The empty asset reference finds no behaviour, so the award throws a SimError. The bench reports
// it as a failed Tick and keeps the message, which is searched for its fixed part because it also
// contains the entity's index.
TEST(OnFireSystem, AMeterWithoutItsTuningStopsTheMatch) {
  BadgeMatch m;
  EXPECT_FALSE(m.Tick([&](sim::Frame& f) {
    const sim::EntityRef e = test::AddCharacter(f, kRed, kBot, sim::AssetRef{});
    signals::AwardBadge(f, e, EBadges::Stomp);
  }));
  EXPECT_NE(m.error().find("names no OnFireBehaviour"), std::string::npos) << m.error();
}

}  // namespace
}  // namespace ts
