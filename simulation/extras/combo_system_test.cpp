/*
 * Runs a combo system behind GoalSystem on a small match frame and checks what goals, passes,
 * tackles and knockbacks do to multipliers, temporary points, charge and goal counts. A test
 * builds a fixture with Make, then drives it through Pass, Score or a lambda given to the
 * harness's Tick, which raises the signals inside a tick. Results are read back from the frame
 * after that tick, or from a text log that the event listeners fill. The log keeps growing until
 * Take empties it, so tests that compare exact lines depend on when it was last taken.
 */
#include "simulation/extras/combo_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/transform.h"
#include "simulation/extras/extras_test_fixture.h"
#include "simulation/match/goal_system.h"

namespace ts {
namespace {

using sim::EntityRef;
using sim::FP;
using ::testing::ElementsAre;

// Used both as team numbers and in arithmetic: Build gets the other team as 1 - team, so the two
// values must stay 0 and 1.
constexpr int32_t kRed = 0;
constexpr int32_t kBlue = 1;

// Three red characters, two blue, the ball and both goals, with GoalSystem
// keeping the goal counts and one combo system under test after it.
struct ComboFixture {
  // Handed by reference to the combo system that the harness holds. Members are destroyed in
  // reverse order, so standing before h makes it outlive that system.
  sim::AssetDB assets;
  std::unique_ptr<test::ExtrasHarness> h;
  // Filled by Build during the first tick; until then these refs name nothing in the frame.
  EntityRef red[3], blue[2], ball, intoBlue, intoRed;  // intoBlue: scores for red
  std::vector<std::string> log;

  // Returns an object the caller owns; the tests put it in a unique_ptr. The listeners keep its
  // address, so a fixture must not be copied or moved once Listen has run.
  template <class ComboKind>
  static ComboFixture* Make() {
    auto* t = new ComboFixture();
    // The database is frozen with no assets in it, so the combo systems run here without any
    // authored content.
    EXPECT_TRUE(t->assets.Freeze().empty());
    std::vector<std::unique_ptr<sim::System>> s;
    s.push_back(std::make_unique<GoalSystem>());
    s.push_back(std::make_unique<ComboKind>(t->assets));
    t->h = std::make_unique<test::ExtrasHarness>(MatchFrameOptions{.combos = true}, std::move(s));
    // Listening before the entities exist is fine, because names are looked up when an event
    // arrives, not here.
    t->Listen();
    t->h->Tick([t](sim::Frame& f) { t->Build(f); });
    // Drops whatever the setup tick logged, so a test's first lines come from its own actions.
    t->log.clear();
    return t;
  }

  // Must run inside a tick, since it creates entities. The Goals component gets an entity of its
  // own, and GoalsOf reads the counts after it exists.
  void Build(sim::Frame& f) {
    f.Add<ts::Goals>(f.Create());
    auto character = [&](int32_t team) {
      const EntityRef e = f.Create();
      f.Add<Character>(e);
      *f.Add<TeamLink>(e) = {0, team};
      f.Add<Combo>(e);
      f.Add<sim::Transform2D>(e);
      f.Add<sim::Transform2DVertical>(e);
      return e;
    };
    for (EntityRef& e : red) e = character(kRed);
    for (EntityRef& e : blue) e = character(kBlue);
    ball = f.Create();
    f.Add<Ball>(ball);
    f.Add<sim::Transform2D>(ball);
    f.Add<sim::Transform2DVertical>(ball);
    // A goal's TeamLink is the team that defends it, the opposite of scoringTeam: the goal that
    // scores for red (0) is linked to blue (1 - 0 = 1).
    auto goal = [&](int32_t scoringTeam) {
      const EntityRef e = f.Create();
      f.Add<Goal>(e)->scoringTeam = scoringTeam;
      *f.Add<TeamLink>(e) = {0, 1 - scoringTeam};
      return e;
    };
    intoBlue = goal(kRed);
    intoRed = goal(kBlue);
  }

  void Listen() {
    // Turns an entity into a short stable name for the log, such as r0, b1 or ball. Anything else
    // falls back to its index, as in e9.
    auto name = [this](EntityRef e) {
      for (int i = 0; i < 3; ++i)
        if (e == red[i]) return "r" + std::to_string(i);
      for (int i = 0; i < 2; ++i)
        if (e == blue[i]) return "b" + std::to_string(i);
      return e == ball ? std::string("ball") : "e" + std::to_string(e.index);
    };
    sim::EventDispatcher& d = h->Session().Events();
    d.Listen<EventOnTempScoreChanged>([this](const EventOnTempScoreChanged& e) {
      log.push_back("temp " + std::to_string(e.tempScoreIndex) + " " + std::to_string(e.tempNewScore));
    });
    d.Listen<EventOnFireStatusChanged>([this, name](const EventOnFireStatusChanged& e) {
      // The only log line that carries a tick, which lets a test measure how long the fire lasted.
      log.push_back("t" + std::to_string(e.tick) + " fire " + name(e.entity) + (e.active ? " on" : " off"));
    });
    d.Listen<EventOnGoalsChanged>([this](const EventOnGoalsChanged& e) {
      log.push_back("goals " + std::to_string(e.teamIndex) + " " + std::to_string(e.newGoals));
    });
  }

  // The ball goes from `from` to `to`, as its signal says it; `from` none:
  // a loose ball, last held by whoever held it before.
  void Pass(EntityRef from, EntityRef to) {
    h->Tick([=, this](sim::Frame& f) {
      // Written before the signal goes out, so a handler that asks who held the ball last finds
      // the passer.
      if (from.IsValid()) f.Get<Ball>(ball).lastPlayerHeld = from;
      signals::OnBallChangeOwner(f, ball, from, to);
    });
  }
  // Whether this is an own goal follows from the arguments: a red scorer with intoRed gives the
  // goal to blue. The last holder is set first, as in Pass, and the whole goal takes one tick.
  void Score(EntityRef scorer, EntityRef goal) {
    h->Tick([=, this](sim::Frame& f) {
      f.Get<Ball>(ball).lastPlayerHeld = scorer;
      signals::OnGoal(f, goal, ball, scorer);
    });
  }
  const Combo& ComboOf(EntityRef e) const { return h->Frame().Get<Combo>(e); }
  int32_t GoalsOf(int32_t team) const { return GoalSystem::GetGoals(h->Frame(), team); }
  // Swapping with an empty vector hands over the lines and clears the log, so the next call
  // returns only what came later.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

// Four and five passes stand on either side of the limit. With four, GoalsOf stays 0 after the
// goal signal, so the 1 seen with five is the extra goal alone.
TEST(PassComboTest, MoreThanFourPassesMakeAGoalCountTwice) {
  for (int32_t passes : {4, 5}) {
    SCOPED_TRACE(passes);
    std::unique_ptr<ComboFixture> t(ComboFixture::Make<PassComboSystem>());
    // The ball goes round the three reds, r0 to r1 to r2 and back to r0, so passer and receiver
    // always differ and share a team.
    for (int32_t i = 0; i < passes; ++i) t->Pass(t->red[i % 3], t->red[(i + 1) % 3]);
    EXPECT_EQ(ComboSystem::GetMultiplierTotal(t->h->Frame(), kRed), passes);
    t->Score(t->red[0], t->intoBlue);
    EXPECT_EQ(t->GoalsOf(kRed), passes == 5 ? 1 : 0);
    EXPECT_EQ(ComboSystem::GetMultiplierTotal(t->h->Frame(), kRed), 0);
  }
}

// Red has one pass and blue two when a red player puts the ball into red's goal. Red's total must
// fall to 0 while blue keeps its 2, and no bonus goal may appear for either side.
TEST(PassComboTest, AnOwnGoalResetsOnlyTheScorersTeam) {
  std::unique_ptr<ComboFixture> t(ComboFixture::Make<PassComboSystem>());
  t->Pass(t->red[0], t->red[1]);
  t->Pass(t->blue[0], t->blue[1]);
  t->Pass(t->blue[1], t->blue[0]);
  t->Score(t->red[1], t->intoRed);
  EXPECT_EQ(ComboSystem::GetMultiplierTotal(t->h->Frame(), kRed), 0);
  EXPECT_EQ(ComboSystem::GetMultiplierTotal(t->h->Frame(), kBlue), 2);
  EXPECT_EQ(t->GoalsOf(kRed) + t->GoalsOf(kBlue), 0);
}

// The clock is the time since red lost the ball (a tick is raw 1092): 60
// ticks are just under 1 s, 120 just under the keeper's 2 s. A steal comes
// at once.
TEST(PassComboTest, ARegainCountsOnlyWhenQuick) {
  struct Row {
    const char* name;
    // Ticks from red losing the ball to blue taking it. 60 x 1092 is 65520, under the 65536 of one
    // second, and 61 x 1092 is 66612, over it; 120 and 121 straddle 131072 in the same way.
    int32_t looseTicks;  // 0: taken straight from red's feet
    bool inGoalArea;
    int32_t counted;
  };
  const Row rows[] = {
      {"steal", 0, false, 1},
      {"quick regain", 60, false, 1},
      {"slow regain", 61, false, 0},
      {"keeper, slower", 120, true, 1},
      {"keeper, too slow", 121, true, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::unique_ptr<ComboFixture> t(ComboFixture::Make<PassComboSystem>());
    t->h->Tick([&](sim::Frame& f) { f.Get<Character>(t->blue[0]).InGoalArea = r.inGoalArea; });
    if (r.looseTicks == 0) {
      t->Pass(t->red[0], t->blue[0]);
    } else {
      t->Pass(t->red[0], EntityRef::None());
      // Starts at 1 because the regaining Pass brings a tick of its own: for 60, the 59 empty
      // ticks here and that one put the regain 60 ticks after the loss.
      for (int32_t i = 1; i < r.looseTicks; ++i) t->h->Tick();
      t->Pass(EntityRef::None(), t->blue[0]);
    }
    EXPECT_EQ(ComboSystem::GetMultiplierTotal(t->h->Frame(), kBlue), r.counted);
    EXPECT_EQ(ComboSystem::GetMultiplierTotal(t->h->Frame(), kRed), 0);
  }
}

TEST(ActionComboTest, AGoalTurnsPointsAndMultiplierIntoGoals) {
  std::unique_ptr<ComboFixture> t(ComboFixture::Make<ActionComboSystem>());
  t->h->Tick([&](sim::Frame& f) {
    // Temporary total 40, multiplier total 5, spread over the team.
    f.Get<Combo>(t->red[0]).TempScore = FP::FromInt(25);
    f.Get<Combo>(t->red[0]).Multiplier = FP::FromInt(3);
    f.Get<Combo>(t->red[1]).TempScore = FP::FromInt(15);
    f.Get<Combo>(t->red[1]).Multiplier = FP::FromInt(2);
    // Points of the conceding side, there to show that the goal clears them too: blue's total must
    // be 0 at the end.
    f.Get<Combo>(t->blue[0]).TempScore = FP::FromInt(7);
  });
  t->Take();
  // The scorer has no points or multiplier of its own, so the result rests on team totals: 40 + 50
  // for the goal is 90, and 5 + 1 for the action is 6.
  t->Score(t->red[2], t->intoBlue);
  // 90 x (1 + 6 x 0.1), with 0.1 as raw 6553, is just below 144.
  EXPECT_EQ(t->GoalsOf(kRed), 143);
  // A superset check, because resetting the characters may log further lines around these two.
  EXPECT_THAT(t->Take(), ::testing::IsSupersetOf({"temp 0 90", "goals 0 143"}));
  EXPECT_EQ(ComboSystem::GetTempScoreTotal(t->h->Frame(), kBlue), 0);
}

TEST(ActionComboTest, PointsByKindOfGoalAndPass) {
  struct Row {
    const char* name;
    bool scorerInTheAir;
    // Raw units. 655 still counts as a ground kick and 656 as a lob, so the rows sit right at the
    // limit.
    int64_t kickHeight;
    // Points before the multiplier. Since 0.1 is rounded down to raw 6553, 50 points become 50 x
    // 72089 / 65536, just under 55, and count as 54 goals.
    int32_t points;
  };
  const Row rows[] = {
      {"ground goal", false, 655, 50},
      {"volley of a ground kick", true, 655, 70},
      {"lob", false, 656, 60},
      {"volley of a lob", true, 656, 60},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::unique_ptr<ComboFixture> t(ComboFixture::Make<ActionComboSystem>());
    t->h->Tick([&](sim::Frame& f) {
      f.Get<Ball>(t->ball).InitialKickVerticalPosition = FP::FromRaw(r.kickHeight);
      f.Get<sim::Transform2DVertical>(t->red[0]).position = r.scorerInTheAir ? FP::FromInt(1) : FP{};
    });
    t->Score(t->red[0], t->intoBlue);
    // No multiplier before: the goal's own action gives 1 + 0.1.
    EXPECT_EQ(t->GoalsOf(kRed), (FP::FromInt(r.points) * FP::FromRaw(65536 + 6553)).AsInt());
  }
  // A ground pass gives both 10, others 15; losing the ball resets the team.
  std::unique_ptr<ComboFixture> t(ComboFixture::Make<ActionComboSystem>());
  t->Pass(t->red[0], t->red[1]);
  EXPECT_THAT(t->Take(), ElementsAre("temp 0 10", "temp 0 20"));
  t->h->Tick([&](sim::Frame& f) { f.Get<Ball>(t->ball).InitialKickVerticalPosition = FP::FromInt(1); });
  // The team total runs on from 20: passer and receiver add 15 each, logged one at a time as 35
  // and 50.
  t->Pass(t->red[1], t->red[2]);
  EXPECT_THAT(t->Take(), ElementsAre("temp 0 35", "temp 0 50"));
  t->Pass(t->red[2], t->blue[0]);
  const std::vector<std::string> lost = t->Take();
  // One line with a zero total is expected for each of the three reds. Blue's 10 for the steal
  // must come last, after the resets.
  EXPECT_EQ(std::count(lost.begin(), lost.end(), "temp 0 0"), 3);
  EXPECT_EQ(lost.back(), "temp 1 10");
  EXPECT_EQ(ComboSystem::GetMultiplierTotal(t->h->Frame(), kRed), 0);
}

// One goal gives half a charge and the second lights the fire. The charge then drains by itself,
// and the off event is due 121 ticks after the second goal.
TEST(SimpleComboTest, TwoQuickGoalsSetTheScorerOnFireUntilTheChargeDrains) {
  std::unique_ptr<ComboFixture> t(ComboFixture::Make<SimpleComboSystem>());
  t->Score(t->red[0], t->intoBlue);
  EXPECT_EQ(t->ComboOf(t->red[0]).Charge, sim::fp::Half);
  t->Score(t->red[0], t->intoBlue);
  // Read right after the scoring tick and before any other, so it equals the tick stamped on the
  // on event.
  const int32_t goalTick = t->h->Frame().Tick();
  EXPECT_TRUE(t->ComboOf(t->red[0]).Active);
  std::vector<std::string> mine;
  for (int32_t i = 0; i < 130; ++i) t->h->Tick();
  for (const std::string& line : t->Take())
    if (line.find("fire r0") != std::string::npos) mine.push_back(line);
  // Stops the test here when lines are missing, since the next checks index mine[0] and mine[1].
  ASSERT_GE(mine.size(), 2u);
  EXPECT_EQ(mine[0], "t" + std::to_string(goalTick) + " fire r0 on");
  EXPECT_EQ(mine[1], "t" + std::to_string(goalTick + 121) + " fire r0 off");
  // The off event then repeats every tick while the charge stays empty.
  EXPECT_EQ(mine.size(), 2u + (130 - 121));
}

// The charge goes from a half to exactly zero, and the scorer must not be on fire.
TEST(SimpleComboTest, AnOwnGoalCostsHalfACharge) {
  std::unique_ptr<ComboFixture> t(ComboFixture::Make<SimpleComboSystem>());
  t->Score(t->red[0], t->intoBlue);
  t->Score(t->red[0], t->intoRed);
  EXPECT_EQ(t->ComboOf(t->red[0]).Charge, sim::fp::Zero);
  EXPECT_FALSE(t->ComboOf(t->red[0]).Active);
}

TEST(ComboCreditTest, TheTackleRule) {
  enum class Credit { Nobody, Tackler, Tackled };
  struct Row {
    const char* name;
    ECharacterState tackledState;
    bool dodgeBuffer, holdsBall, bothInTheAir;
    // At 180 the two face each other. Two tackles cancel at 137, which is 43 degrees off head-on,
    // and no longer at 133, which is 47 off. The steal row shows that facing does not matter when
    // the other is not tackling.
    int32_t facingDegrees;  // the tackled character's facing; the tackler faces +x
    Credit credit;
  };
  const Row rows[] = {
      {"a steal", ECharacterState::HoldBall, false, true, false, 180, Credit::Tackler},
      {"nothing to take", ECharacterState::Idle, false, false, false, 0, Credit::Nobody},
      {"dodged in time", ECharacterState::Idle, true, true, false, 0, Credit::Tackled},
      {"head-on tackles", ECharacterState::TackleBall, false, true, false, 180, Credit::Nobody},
      {"tackles nearly head-on", ECharacterState::TackleBall, false, true, false, 137, Credit::Nobody},
      {"tackles off head-on", ECharacterState::TackleBall, false, true, false, 133, Credit::Tackler},
      {"tackles in the air", ECharacterState::TackleBall, false, true, true, 0, Credit::Nobody},
      {"both in the air, not tackling", ECharacterState::HoldBall, false, true, true, 0, Credit::Tackler},
      {"already tackled", ECharacterState::Tackled, true, true, false, 0, Credit::Nobody},
      {"exhausted", ECharacterState::Exhausted, true, true, false, 0, Credit::Nobody},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::unique_ptr<ComboFixture> t(ComboFixture::Make<GoalComboSystem>());
    const EntityRef tackler = t->red[0], tackled = t->blue[0];
    t->h->Tick([&](sim::Frame& f) {
      Character& c = f.Get<Character>(tackled);
      c.CurrentState = r.tackledState;
      c.IsDodgeBufferActive = r.dodgeBuffer;
      c.Ball = r.holdsBall ? t->ball : EntityRef::None();
      f.Get<sim::Transform2D>(tackled).rotation = FP::FromInt(r.facingDegrees) * sim::fp::Deg2Rad;
      // Both get the same height, so the rows cover both on the ground or both in the air, not one
      // of each.
      for (EntityRef e : {tackler, tackled})
        f.Get<sim::Transform2DVertical>(e).position = r.bothInTheAir ? FP::FromInt(1) : FP{};
      signals::GotTackledResponse(f, tackler, tackled, {});
    });
    // Combos start without a multiplier, so a value of One can only come from the tackle just
    // signalled.
    const Credit got = t->ComboOf(tackler).Multiplier == sim::fp::One   ? Credit::Tackler
                       : t->ComboOf(tackled).Multiplier == sim::fp::One ? Credit::Tackled
                                                                        : Credit::Nobody;
    EXPECT_EQ(got, r.credit);
  }
}

TEST(ComboCreditTest, KnockbackCreditsACharacterOrTheBallsLastHolder) {
  std::unique_ptr<ComboFixture> t(ComboFixture::Make<GoalComboSystem>());
  // Set inside the tick below and used after it: stone has no components, and bare is a Character
  // with neither Combo nor team.
  EntityRef stone, bare;
  t->h->Tick([&](sim::Frame& f) {
    stone = f.Create();
    bare = f.Create();
    f.Add<Character>(bare);
    f.Get<Ball>(t->ball).lastPlayerHeld = t->red[1];
  });
  const sim::Frame& f = t->h->Frame();
  // A character is credited itself, a ball passes the credit to its last holder, and any other
  // source gives none. A target without a Combo gives none either, even when a character did it.
  EXPECT_EQ(ComboSystem::CreditKnockback(f, t->red[0], t->blue[0]), t->red[0]);
  EXPECT_EQ(ComboSystem::CreditKnockback(f, t->ball, t->blue[0]), t->red[1]);
  EXPECT_EQ(ComboSystem::CreditKnockback(f, stone, t->blue[0]), EntityRef::None());
  EXPECT_EQ(ComboSystem::CreditKnockback(f, t->red[0], bare), EntityRef::None());
  // Through the signal: a character without a Combo knocking one without
  // changes nothing.
  t->h->Tick([&](sim::Frame& fr) {
    signals::KnockbackPlayer(fr, bare, bare, {}, {}, {}, false);
    signals::KnockbackPlayer(fr, t->ball, t->blue[0], {}, {}, {}, false);
  });
  // The credit goes to r1 as the ball's last holder, while the knocked blue character gains
  // nothing.
  EXPECT_EQ(t->ComboOf(t->red[1]).Multiplier, sim::fp::One);
  EXPECT_EQ(ComboSystem::GetMultiplierTotal(t->h->Frame(), kBlue), 0);
}

}  // namespace
}  // namespace ts
