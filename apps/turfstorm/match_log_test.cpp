// The summary's record of a match, from events delivered as a session
// delivers them, on a frame set up by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "apps/turfstorm/event_text.h"
#include "apps/turfstorm/match_log.h"
#include "simulation/state/component_setup.h"
#include "simulation/state/components.h"
#include "simulation/events/events.h"

namespace runner {
namespace {

using sim::FP;

// A small match on a hand-made frame: two red characters, one blue and a goal for each side. Tests
// build events, Deliver stamps them and sends them through a dispatcher, and the log under test
// listens at the other end.
class MatchLogTest : public ::testing::Test {
 protected:
  // The playing time is 300 seconds, so the clock splits after 5:00. The order of creation fixes
  // the entity indices that the expected texts quote: game 0, striker 1, keeper 2, blue 3, then
  // the goals 4 and 5.
  MatchLogTest() : frame_(ts::MatchFrameLayout()), log_(FP::FromInt(300)) {
    log_.Attach(events_, [this](const std::string& line) { lines_.push_back(line); });
    const sim::EntityRef game = frame_.Create();
    frame_.Add<ts::Game>(game)->gameTime = FP::FromInt(65);
    // Only the first team is named, so the second shows that the default "Blue" stays.
    frame_.Add<ts::TeamManager>(game)->teams[0].teamName.Set("Lions");
    // Differs on purpose from what the events add up to, which shows when a score was taken from
    // the frame.
    frame_.Add<ts::Goals>(game)->scores = {{2, 1}};
    striker_ = AddCharacter(0, 0, 0);
    keeper_ = AddCharacter(0, 1, -1);
    blue_ = AddCharacter(1, 0, -1);
    redGoal_ = AddGoal(0);
    blueGoal_ = AddGoal(1);
  }

  // `human` is the player's slot, or -1 for a character without a PlayerLink. The points follow
  // the slot: 10 for index 0, 20 for index 1.
  sim::EntityRef AddCharacter(int32_t team, int32_t index, int32_t human) {
    const sim::EntityRef e = frame_.Create();
    frame_.Add<ts::Character>(e);
    *frame_.Add<ts::TeamLink>(e) = {index, team};
    if (human >= 0) frame_.Add<ts::PlayerLink>(e)->Player = human;
    frame_.Add<ts::Score>(e)->score = 10 * (index + 1);
    return e;
  }
  // `scoringTeam` is the team that gets the goal, so redGoal_ is the one red shoots at.
  sim::EntityRef AddGoal(int32_t scoringTeam) {
    const sim::EntityRef e = frame_.Create();
    frame_.Add<ts::Goal>(e)->scoringTeam = scoringTeam;
    return e;
  }

  // Fills in the header fields by hand before delivery. The frame pointer matters most: without it
  // the log skips kicks and passes, and can not name a scorer.
  template <class E>
  void Deliver(int32_t tick, E e) {
    e.id = E::ID;
    e.flags = E::kFlags;
    e.tick = tick;
    e.verified = true;
    e.frame = &frame_;
    into_->Deliver(e, sim::EventInfoOf<E>());
  }
  // The goal first and the new count second, on one tick. The log relies on that order: it writes
  // the goal with the old score and corrects it when the count arrives. `goals` is the team's new
  // total, not an increase.
  void Scored(int32_t tick, sim::EntityRef goal, sim::EntityRef scorer, int32_t team, int32_t goals) {
    ts::EventOnGoal g;
    g.goalEntity = goal;
    g.scorerEntity = scorer;
    Deliver(tick, g);
    ts::EventOnGoalsChanged c;
    c.teamIndex = team;
    c.newGoals = goals;
    Deliver(tick, c);
  }
  void Badge(int32_t tick, sim::EntityRef e, ts::EBadges badge) {
    ts::EventOnBadgeEarned b;
    b.entity = e;
    b.badge = badge;
    Deliver(tick, b);
  }
  void State(int32_t tick, ts::EGameState from, ts::EGameState to) {
    ts::EventOnGameStateChanged s;
    s.oldState = from;
    s.newState = to;
    Deliver(tick, s);
  }

  sim::Frame frame_;
  sim::EventDispatcher events_;
  // A pointer, so that a test can send the same helpers' events to another log for a while.
  sim::EventDispatcher* into_ = &events_;  // where Deliver delivers
  MatchLog log_;
  std::vector<std::string> lines_;
  sim::EntityRef striker_, keeper_, blue_, redGoal_, blueGoal_;
};

// The team is called "Lions" in the frame, yet the goals say "Red": the log reads names in See and
// Finish, and this test calls neither.
TEST_F(MatchLogTest, TimelineGoalsAndTheClock) {
  State(10, ts::EGameState::RoundStarting, ts::EGameState::RoundRunning);
  Scored(20, redGoal_, striker_, 0, 1);
  // The goal credits team 1 while the keeper is in team 0, which is what makes it an own goal.
  Scored(30, blueGoal_, keeper_, 1, 1);  // a red player scores for blue
  // Five seconds past the playing time; the goals above keep the 65 seconds they were stamped
  // with.
  frame_.GetSingleton<ts::Game>().gameTime = FP::FromInt(305);
  ts::EventOnMatchTimerLeft overtime;
  overtime.time = -5;
  overtime.clock = ts::EGameClockState::Overtime;
  Deliver(40, overtime);
  Deliver(41, overtime);  // the clock's second ticks on: no new moment
  // No second kick-off, since no warm-up came between to reset it.
  State(50, ts::EGameState::RoundStarting, ts::EGameState::RoundRunning);  // play again after a goal

  const auto& t = log_.Timeline();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].what, "kick-off");
  EXPECT_FALSE(t[0].goal);
  EXPECT_TRUE(t[1].goal);
  EXPECT_EQ(t[1].team, 0);
  EXPECT_EQ(t[1].what, "Red 1 (Player 1)");
  // The goal was noted at 0-0 and got 1-0 from the count that followed on tick 20.
  EXPECT_EQ(t[1].score, (std::array<int32_t, 2>{1, 0})) << "the score after the goal";
  EXPECT_EQ(t[2].team, 1);
  EXPECT_EQ(t[2].what, "Red 2, own goal");
  EXPECT_EQ(t[2].score, (std::array<int32_t, 2>{1, 1}));
  // 65 seconds is below the playing time, so it is shown without a "+".
  EXPECT_EQ(log_.Clock(t[2].gameTime), "1:05");
  EXPECT_EQ(t[3].what, "overtime: the next goal wins");
  // 305 seconds splits into the full 300 and the 5 beyond it.
  EXPECT_EQ(log_.Clock(t[3].gameTime), "5:00+0:05");
  EXPECT_EQ(t[3].tick, 40);

  // Three state changes and timer events before the last one, two goals with two counts, and that
  // last state change make eight; repeats that add no moment still get a line.
  ASSERT_EQ(lines_.size(), 8u) << "every event as a line";
  EXPECT_EQ(lines_[1], "20 EventOnGoal(goalEntity=e4, ballEntity=none, scorerEntity=e1)");
  EXPECT_EQ(lines_[5], "40 EventOnMatchTimerLeft(time=-5, clock=Overtime)");
}

// Badges come from events, while names, points and score come from the frame handed to Finish.
TEST_F(MatchLogTest, ScoreboardBadgesAndMvpFromTheLastFrame) {
  Badge(100, striker_, ts::EBadges::Goal);
  Badge(200, striker_, ts::EBadges::Goal);
  Badge(300, blue_, ts::EBadges::Save);
  Badge(400, striker_, ts::EBadges::MVP);
  log_.Finish(frame_);

  EXPECT_TRUE(log_.HasGame());
  // No goal event was delivered, so 2-1 can only be the frame's Goals.
  EXPECT_EQ(log_.Score(), (std::array<int32_t, 2>{2, 1}));
  EXPECT_EQ(log_.TeamNames()[0], "Lions");
  EXPECT_EQ(log_.TeamNames()[1], "Blue");
  const auto& p = log_.Players();
  // The two goals and the game entity are on the frame too, but are not characters.
  ASSERT_EQ(p.size(), 3u) << "characters with a team, in team and slot order";
  EXPECT_EQ(p[0].name, "Lions 1");
  EXPECT_EQ(p[0].human, 0);
  EXPECT_EQ(p[0].points, 10);
  EXPECT_EQ(p[0].badges[static_cast<size_t>(ts::EBadges::Goal)], 2);
  EXPECT_EQ(p[0].badges[static_cast<size_t>(ts::EBadges::MVP)], 1);
  EXPECT_EQ(p[1].name, "Lions 2");
  EXPECT_EQ(p[1].human, -1);
  EXPECT_EQ(p[2].name, "Blue 1");
  EXPECT_EQ(p[2].badges[static_cast<size_t>(ts::EBadges::Save)], 1);
  EXPECT_EQ(log_.MvpEntity(), striker_.index);

  // A restart starts the badges of the new match from nothing.
  Deliver(500, ts::EventOnMatchRestart{});
  // The second Finish rebuilds the players from the same frame, and the badges now find no record.
  log_.Finish(frame_);
  EXPECT_EQ(log_.MvpEntity(), -1);
  EXPECT_EQ(log_.Players()[0].badges[static_cast<size_t>(ts::EBadges::Goal)], 0);
}

// A kick aimed at a team-mate is a pass, received when the ball's next owner
// is one of the kicker's team-mates (releases do not end it); any other kick
// is a shot, sorted by its charged strength. Every count is kept for the
// match and for the character.
TEST_F(MatchLogTest, CountsPassesShotsTacklesDodgesAndEmotes) {
  const sim::EntityRef striker = striker_, keeper = keeper_, blue = blue_, none = sim::EntityRef::None();
  // Only the striker gets a Kick, which is where the charge is read; a pass needs none, so the
  // keeper can still make one.
  frame_.Add<ts::Kick>(striker);
  // Sets the target and the strength on the frame before the event, because the log reads both
  // from there and takes only the kicker and the perfect flag from the event itself.
  const auto kick = [&](sim::EntityRef who, sim::EntityRef target, FP strength, bool perfect = false) {
    frame_.Get<ts::Character>(who).Target = target;
    if (ts::Kick* k = frame_.TryGet<ts::Kick>(who)) k->Strength = strength;
    ts::EventCharacterDidKick k;
    k.entity = who;
    k.perfectKick = perfect;
    Deliver(1, k);
  };
  // Raw 13107 is about 0.2. The strength does not matter here, as a pass is not sorted by charge.
  const auto pass = [&](sim::EntityRef who, sim::EntityRef to) { kick(who, to, FP::FromRaw(13107)); };
  // An owner of `none` as `to` stands for the ball being released.
  const auto owner = [&](sim::EntityRef from, sim::EntityRef to) {
    ts::EventOnBallOwnerChanged o;
    o.oldOwnerEntity = from;
    o.newOwnerEntity = to;
    Deliver(1, o);
  };
  struct Case {
    const char* what;
    std::function<void()> play;
    int32_t passes, received, shots;
  };
  // Each case gives what its events must add up to in a fresh log. The goal case closes the pass
  // because scoring clears the passer. The kick at redGoal_ has a target that exists but is no
  // character, which makes it a shot at once without looking at its direction.
  const Case cases[] = {
      {"pass, release, a team-mate takes it", [&] { pass(striker, keeper), owner(striker, none), owner(none, keeper); },
       1, 1, 0},
      {"an opponent takes it", [&] { pass(striker, keeper), owner(striker, none), owner(none, blue); }, 1, 0, 0},
      {"the kicker takes it back", [&] { pass(striker, keeper), owner(striker, none), owner(none, striker); }, 1, 0, 0},
      {"a pickup without a kick", [&] { owner(none, keeper); }, 0, 0, 0},
      {"only the first owner after the pass", [&] { pass(striker, keeper), owner(none, blue), owner(blue, keeper); },
       1, 0, 0},
      {"a pass that scores", [&] { pass(striker, keeper), Scored(1, blueGoal_, striker, 0, 1), owner(none, keeper); },
       1, 0, 0},
      {"a shot a team-mate picks up", [&] { kick(striker, none, FP::FromInt(1)), owner(none, keeper); }, 0, 0, 1},
      {"a kick towards a goal is a shot", [&] { kick(striker, redGoal_, FP::FromRaw(16384)), owner(none, keeper); },
       0, 0, 1},
      {"two passes in a row", [&] { pass(striker, keeper), owner(none, keeper), pass(keeper, striker), owner(none, striker); },
       2, 2, 0},
  };
  // A new log and dispatcher for each case, so no count or open pass carries over. The play
  // closures call Deliver, which follows into_.
  for (const Case& c : cases) {
    MatchLog log(FP::FromInt(300));
    sim::EventDispatcher events;
    log.Attach(events);
    into_ = &events;
    c.play();
    // Put back before the local dispatcher goes out of scope, and so that log_ hears nothing of
    // the cases: its totals below start from zero.
    into_ = &events_;
    EXPECT_EQ(log.Counts().passes, c.passes) << c.what;
    EXPECT_EQ(log.Counts().passesReceived, c.received) << c.what;
    EXPECT_EQ(log.Counts().shots, c.shots) << c.what;
  }

  // Shots by charge: a quarter short of 0.25, exactly 0.5, 0.99 and the full charge.
  for (const int32_t raw : {16383, 32768, 64880, 65536, 70000}) kick(striker, none, FP::FromRaw(raw), raw == 64880);
  // The keeper's only kick in log_, and so its single pass.
  pass(keeper, striker);
  ts::EventCharacterDidTackle tackle;
  tackle.entitySelf = blue;
  tackle.entityOther = striker;
  Deliver(2, tackle);
  ts::EventCharacterSteal steal;
  steal.entity = blue;
  Deliver(2, steal);
  ts::EventOnCharacterStateChanged state;
  state.entity = striker;
  state.oldState = ts::ECharacterState::HoldBall;
  state.newState = ts::ECharacterState::Dodging;
  Deliver(3, state);
  // Leaving the dodge is delivered as well, to prove that only the new state counts.
  state.oldState = ts::ECharacterState::Dodging;
  state.newState = ts::ECharacterState::HoldBall;
  Deliver(4, state);
  ts::EventShowEmote emote;
  emote.entity = keeper;
  Deliver(5, emote);
  Scored(6, blueGoal_, striker, 0, 1);
  const PlayCounts& c = log_.Counts();
  EXPECT_EQ(c.shots, 5);
  // Raw 16383 is just under a quarter and lands in bucket 0, 32768 in 2, 64880 in 3, and both
  // 65536 and 70000 in the last; no kick falls between 0.25 and 0.5.
  EXPECT_EQ(c.shotCharge, (std::array<int32_t, PlayCounts::kChargeBuckets>{1, 0, 1, 1, 2}));
  EXPECT_EQ(c.FullCharge(), 2);
  EXPECT_EQ(c.perfectKicks, 1);
  EXPECT_EQ(c.passes, 1);
  EXPECT_EQ(c.tackles, 1);
  EXPECT_EQ(c.steals, 1);
  EXPECT_EQ(c.dodges, 1) << "entering Dodging, not leaving it";
  EXPECT_EQ(c.emotes, 1);
  EXPECT_EQ(c.goals, 1);

  log_.Finish(frame_);
  const PlayerLine* s = log_.Player(striker.index);
  const PlayerLine* b = log_.Player(blue.index);
  ASSERT_TRUE(s != nullptr && b != nullptr);
  EXPECT_EQ(s->play.shots, 5);
  EXPECT_EQ(s->play.goals, 1);
  EXPECT_EQ(s->play.dodges, 1);
  // Being tackled is not counted: the striker was the other entity of the event.
  EXPECT_EQ(s->play.tackles, 0);
  EXPECT_EQ(b->play.tackles, 1);
  EXPECT_EQ(b->play.steals, 1);
  EXPECT_EQ(log_.Player(keeper.index)->play.passes, 1);
}

// One event for each kind of field: entity, named enum, fixed point, player, plain number, flag,
// and an enum value without a name.
TEST(EventText, FieldsByKind) {
  ts::EventOnBadgeEarned badge;
  // The text shows only the index 12; the second number does not appear.
  badge.entity = {12, 3};
  badge.badge = ts::EBadges::HatTrick;
  ts::EventOnLastChanceTimerChanged chance;
  chance.normalizedTime = FP::FromRaw(32768);
  ts::EventOnTeamRequestProcessed request;
  request.player = 2;
  request.team = -2;
  request.joined = true;
  ts::EventOnCharacterStateChanged state;
  state.entity = {4, 1};
  state.oldState = ts::ECharacterState::Sprinting;
  // No state has this value, so the text falls back to the number.
  state.newState = static_cast<ts::ECharacterState>(42);

  // The id is set here because these events do not go through Deliver, which would do it.
  const auto text = [](auto e) {
    e.id = decltype(e)::ID;
    return DescribeEvent(e);
  };
  EXPECT_EQ(text(badge), "EventOnBadgeEarned(entity=e12, badge=HatTrick)");
  EXPECT_EQ(text(chance), "EventOnLastChanceTimerChanged(normalizedTime=0.5)");
  EXPECT_EQ(text(request), "EventOnTeamRequestProcessed(player=P2, team=-2, joined=true)");
  EXPECT_EQ(text(state), "EventOnCharacterStateChanged(entity=e4, oldState=Sprinting, newState=42)");
}

// Clock changes come from the frame at the tick they happen, and a last
// chance's end says how it ended; the whistle never comes before time up.
TEST_F(MatchLogTest, ClockChangesFromTheFrameSayHowALastChanceEnded) {
  ts::Game& game = frame_.GetSingleton<ts::Game>();
  // Moves the frame to a tick and lets the log look at it, with no timer event. Each tick adds
  // 1000 raw to the clock, far less than a second, so a moment's time tells which frame it came
  // from.
  auto clockAt = [&](int32_t tick, ts::EGameClockState clock) {
    frame_.Globals().tick = tick;
    game.clock = clock;
    game.gameTime = FP::FromInt(300) + FP::FromRaw(tick * 1000);
    log_.See(frame_);
  };
  // The timeline as "<tick> <what>", so that order and wording are checked together.
  auto whats = [&] {
    std::vector<std::string> out;
    for (const Moment& m : log_.Timeline()) out.push_back(std::to_string(m.tick) + " " + m.what);
    return out;
  };
  // Makes it 1-0 before the last chance, so red leads. The goal is still written as "Red 1", since
  // the team names are first read at tick 10.
  Scored(5, redGoal_, striker_, 0, 1);
  clockAt(10, ts::EGameClockState::LastChance);
  clockAt(11, ts::EGameClockState::LastChance);  // no change, no moment
  clockAt(12, ts::EGameClockState::TimeUp);       // red held on
  EXPECT_EQ(whats(), (std::vector<std::string>{"5 Red 1 (Player 1)", "10 last chance for the trailing team",
                                                "12 time up: Lions held the ball through the last chance"}));
  // Tick 10 gives raw 10000 past 300 seconds.
  EXPECT_EQ(log_.Timeline()[1].gameTime, FP::FromInt(300) + FP::FromRaw(10000)) << "the frame's clock, not a second later";

  clockAt(20, ts::EGameClockState::LastChance);
  // From 1-0 to 2-0 during the last chance; the changed score is what selects "scored" over "held
  // the ball".
  Scored(21, redGoal_, striker_, 0, 2);  // red scores again
  clockAt(21, ts::EGameClockState::TimeUp);
  Scored(29, blueGoal_, blue_, 1, 1);
  clockAt(30, ts::EGameClockState::LastChance);
  // Brings the score level at 2-2. The log must name Blue from the 2-1 it stored at tick 30, as a
  // level score has no trailing side.
  Scored(31, blueGoal_, blue_, 1, 2);  // blue equalises
  clockAt(31, ts::EGameClockState::Overtime);
  const auto all = whats();
  // Skips the three moments checked above.
  EXPECT_EQ(std::vector<std::string>(all.begin() + 3, all.end()),
            (std::vector<std::string>{"20 last chance for the trailing team", "21 Lions 1 (Player 1)",
                                      "21 time up: Lions scored in the last chance", "29 Blue 1",
                                      "30 last chance for the trailing team", "31 Blue 1",
                                      "31 overtime: Blue took the last chance; the next goal wins"}));

  // Time up and the whistle on one tick, before the runner saw the frame.
  game.clock = ts::EGameClockState::TimeUp;
  // Nobody calls See for this tick. The log has to read the clock from the event's own frame when
  // the match ends, and do so before it writes the whistle.
  frame_.Globals().tick = 40;
  State(40, ts::EGameState::RoundRunning, ts::EGameState::MatchEnding);
  const auto end = whats();
  EXPECT_EQ(std::vector<std::string>(end.end() - 2, end.end()), (std::vector<std::string>{"40 time up", "40 full time"}));
}

TEST_F(MatchLogTest, BotsAreNamedOnTheScoreboard) {
  ts::BotNames names;
  names.Names = {"Mika", "Jojo"};
  // The index counts from zero, so 1 is "Jojo".
  frame_.Add<ts::Bot>(keeper_)->NameIndex = 1;
  frame_.Add<ts::Bot>(blue_)->NameIndex = 7;  // past the list: the default name
  // Without assets the bots get names but no personality.
  log_.Finish(frame_, nullptr, &names);
  const auto& p = log_.Players();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].botName, "") << "a human";
  EXPECT_EQ(p[1].botName, "Jojo");
  EXPECT_EQ(p[2].botName, "Bot");
}

}  // namespace
}  // namespace runner
