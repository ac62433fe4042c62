/*
 * Runs the controller in a match session on small hand-made teams and checks who is stepped, in
 * which order, and what ends up in each Controller. SeatSystem builds the teams and runs before
 * ControllerSystem. Each bot's state machine has a single state whose ScriptAction logs the step
 * and one random draw into the Script behind gScript, then lets the test's `act` write the input.
 * The fixture sets gScript before any session starts and clears it at the end, and the tests read
 * the log and the Controllers between ticks.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/bots/components.h"
#include "platform/bots/state_machine.h"
#include "platform/sim/frame_random.h"
#include "platform/sim/session/local_session.h"
#include "simulation/character/ai_context.h"
#include "simulation/match/bot_config.h"
#include "simulation/match/bot_setup.h"
#include "simulation/character/controller_system.h"
#include "simulation/match/game_mode.h"
#include "simulation/state/input.h"
#include "simulation/session/match_session.h"
#include "simulation/session/script_test_fixture.h"

namespace ts {
namespace {

using sim::EntityRef;
using sim::FP;
using sim::FPVector2;

FPVector2 V(FP x, FP y) { return {x, y}; }

// What the scripted node saw of one bot step.
struct Step {
  int32_t tick;
  EntityRef entity;
  int32_t draw;
  AIContext seen;
};

// The node of every bot in these tests: records the step with one random
// draw, then lets the test write the bot's input.
struct Script {
  // Grows over all ticks of a test and is not cleared. A step is logged before `act` runs, so
  // inside `act` the current step has index steps.size() - 1.
  std::vector<Step> steps;
  std::function<void(sim::Frame&, EntityRef, AIContext&)> act;
};
// The action is created as an asset and its Update is const, so it reaches the running test's
// record through this pointer. It must be set whenever a tick can run.
Script* gScript = nullptr;

class ScriptAction : public bots::Action<AIContext> {
 public:
  void Update(sim::Frame& f, EntityRef e, AIContext& c) const override {
    // The context is stored by value, before `act` changes anything, because the controller reuses
    // one context for all bots. Its pointers still lead to live components, so only the plain
    // values are a record of that moment. One draw per step makes the random sequence mirror the
    // step order.
    gScript->steps.push_back({f.Tick(), e, f.Random().Next(0, 1000000), c});
    if (gScript->act) gScript->act(f, e, c);
  }
};

// One team slot of the test match.
struct Seat {
  // Human has its bot disabled and its link ready; Joining has a link that is not ready and a bot
  // that still drives. BotWithoutTeamLink is entered in the TeamManager like the others but lacks
  // the component.
  enum Kind { Empty, Bot, Human, Joining, BotWithoutTeamLink } kind = Empty;
  int32_t player = 0;
  FPVector2 position;
};

// Builds the teams in Init, as the match set-up would, and runs `each` at
// the start of every tick (before the controller, like GameSystem).
class SeatSystem : public sim::System {
 public:
  SeatSystem(const MatchSetup& match, std::array<std::array<Seat, 3>, 2> seats)
      : System("SeatSystem"), match_(match), seats_(seats) {}

  void Init(sim::Frame& f) override {
    const EntityRef game = f.Create();
    TeamManager& teams = *f.Add<TeamManager>(game);
    ball = f.Create();
    // The context test expects the ball at this position.
    f.Add<sim::Transform2D>(ball)->position = V(FP::FromInt(7), FP::FromInt(-2));
    f.Add<BallManager>(game)->ballEntity = ball;
    for (int32_t t = 0; t < 2; ++t)
      for (int32_t s = 0; s < 3; ++s) {
        const Seat& seat = seats_[t][s];
        if (seat.kind == Seat::Empty) continue;
        const EntityRef e = f.Create();
        f.Add<Character>(e);
        f.Add<sim::Transform2D>(e)->position = seat.position;
        if (seat.kind != Seat::BotWithoutTeamLink) *f.Add<TeamLink>(e) = {s, t};
        // Has to come before the Bot is fetched below, since this call is what gives the character
        // its bot components.
        AttachBotLogic(*match_.assets, match_.config.aiData, f, e, {});
        if (seat.kind == Seat::Human) f.Get<ts::Bot>(e).Enabled = false;
        if (seat.kind == Seat::Human || seat.kind == Seat::Joining)
          *f.Add<PlayerLink>(e) = {seat.player, seat.kind == Seat::Human};
        // The controller finds characters through this table and not through their TeamLink, so
        // even the bot without a link is visited.
        teams.teams[t].entities[s] = e;
        ++teams.teams[t].entityCount;
        entities[t][s] = e;
      }
  }
  void Update(sim::Frame& f) override {
    if (each) each(f);
  }

  // Filled in Init, so valid only once the session has started. An empty seat keeps a default
  // EntityRef, as its slot in the TeamManager does.
  std::array<std::array<EntityRef, 3>, 2> entities{};
  EntityRef ball;
  std::function<void(sim::Frame&)> each;

 private:
  const MatchSetup& match_;
  std::array<std::array<Seat, 3>, 2> seats_;
};

// The match bench running only the seats and the controller (in the
// match's session set-up), with a one-state bot graph whose single action is
// ScriptAction.
class ControllerBench : public test::BenchSession {
 public:
  explicit ControllerBench(std::array<std::array<Seat, 3>, 2> seats) {
    Start({.content =
               [](sim::AssetDB& assets, MatchSetup& match) {
                 match.config.gameMode =
                     assets.Add("modes/football", "FootballGameMode", std::make_unique<FootballGameMode>());
                 assets.Add("bots/act", "ScriptAction", std::make_unique<ScriptAction>());
                 auto root = std::make_unique<bots::StateMachineRoot>();
                 bots::StateDef play;
                 play.name = "Play";
                 // Must be the path the action was added under, just as `initial` below must be
                 // the name of the one state.
                 play.actions.push_back(sim::AssetRefFromPath("bots/act"));
                 root->initial = "Play";
                 root->states.push_back(play);
                 match.config.aiData.Circuit = assets.Add("bots/root", "StateMachineRoot", std::move(root));
                 // The step-order test seeds its own generator with the same number to predict the
                 // draws.
                 match.config.Seed = 77;
               },
           .systems =
               [&](const MatchSetup& match) {
                 test::SystemLine line;
                 // The session's system line owns the system; the bench keeps only a pointer to
                 // it. Position 0 puts it ahead of the controller, so changes made by `each` count
                 // in the same tick.
                 this->seats = test::InsertSystem(line, 0, std::make_unique<SeatSystem>(match, seats));
                 line.push_back(std::make_unique<ControllerSystem>(match));
                 return line;
               },
           .matchSession = true,
           .scripted = false});
  }
  ~ControllerBench() { Stop(); }

  SeatSystem* seats = nullptr;
};

class ControllerTest : public ::testing::Test {
 protected:
  // Set here and not in Start, so it is in place before a test can create a bench.
  ControllerTest() { gScript = &script; }
  ~ControllerTest() override { gScript = nullptr; }

  void Start(std::array<std::array<Seat, 3>, 2> seats) {
    bench = std::make_unique<ControllerBench>(seats);
    this->seats = bench->seats;
  }
  void Tick() { bench->Tick(); }
  const InputData& InputOf(EntityRef e) const { return bench->Frame().Get<Controller>(e).Input; }
  // The slot is the player's number, not a team slot. The input goes through the wire encoding, so
  // what the match reads can differ slightly from what the test wrote.
  void SetInput(int32_t slot, const Input& in) {
    std::array<uint8_t, Input::kWireBytes> wire{};
    EncodeInputWire(in, wire);
    bench->Session().SetInput(slot, wire);
  }

  Script script;
  SeatSystem* seats = nullptr;
  std::unique_ptr<ControllerBench> bench;
};

Seat Make(Seat::Kind kind, int32_t player = 0, FPVector2 position = {}) {
  Seat s;
  s.kind = kind;
  s.player = player;
  s.position = position;
  return s;
}
const Seat kBot = Make(Seat::Bot);

TEST_F(ControllerTest, BotsStepTeamZeroFirstInSlotOrderWithTheirDraws) {
  // Slots filled out of creation order, so that entity order differs from slot order.
  Start({{{kBot, Make(Seat::Human, 0), kBot}, {kBot, kBot, Make(Seat::Joining, 1)}}});
  Tick();
  Tick();
  const auto& e = seats->entities;
  // The human in team 0's slot 1 is left out, while the joining player's bot is still stepped.
  const std::vector<EntityRef> order = {e[0][0], e[0][2], e[1][0], e[1][1], e[1][2]};
  ASSERT_EQ(script.steps.size(), 2 * order.size());
  // One generator runs on across both ticks, so a draw by anyone else, or bots stepped in another
  // order, would shift the values from there on.
  sim::FrameRandom expected = sim::FrameRandom::FromSeed(77);
  for (size_t i = 0; i < script.steps.size(); ++i) {
    // Five bots step per tick: entries 0 to 4 belong to tick 1 and entries 5 to 9 to tick 2.
    EXPECT_EQ(script.steps[i].tick, static_cast<int32_t>(1 + i / order.size()));
    EXPECT_EQ(script.steps[i].entity, order[i % order.size()]) << i;
    EXPECT_EQ(script.steps[i].draw, expected.Next(0, 1000000)) << i;
  }
}

TEST_F(ControllerTest, BotWithoutTeamLinkAndEmptySlotsAreSkipped) {
  // Slot 0 holds an enabled bot that is passed over for want of a TeamLink, and slot 1 is empty;
  // the bot in slot 2 must still get its turn.
  Start({{{Make(Seat::BotWithoutTeamLink), Seat{}, kBot}, {Seat{}, Seat{}, Seat{}}}});
  Tick();
  ASSERT_EQ(script.steps.size(), 1u);
  EXPECT_EQ(script.steps[0].entity, seats->entities[0][2]);
}

TEST_F(ControllerTest, MoveDirectionIsClampedToLengthOne) {
  struct Case {
    FPVector2 written, expected;
  };
  const Case cases[] = {
      {V(FP::FromInt(2), FP{}), V(sim::fp::One, FP{})},
      {V(FP{}, -FP::FromInt(3)), V(FP{}, -sim::fp::One)},
      {V(sim::fp::Half, FP{}), V(sim::fp::Half, FP{})},
      {V(FP{}, FP{}), V(FP{}, FP{})},
  };
  Start({{{kBot, kBot, kBot}, {kBot, Seat{}, Seat{}}}});
  script.act = [&](sim::Frame&, EntityRef, AIContext& c) {
    // Four bots and one tick give each case its own bot: the third bot stepped has three logged
    // steps, so it writes cases[2].
    c.Controller->Input.MoveDirection = cases[(script.steps.size() - 1) % 4].written;
  };
  Tick();
  for (int32_t i = 0; i < 4; ++i) {
    const EntityRef e = i < 3 ? seats->entities[0][i] : seats->entities[1][0];
    EXPECT_EQ(InputOf(e).MoveDirection, cases[i].expected) << i;
  }
}

TEST_F(ControllerTest, BotButtonPressLastsOneTickAndRecordPersists) {
  Start({{{kBot, Seat{}, Seat{}}, {Seat{}, Seat{}, Seat{}}}});
  script.act = [](sim::Frame& f, EntityRef, AIContext& c) {
    if (f.Tick() == 2) {
      c.Controller->Input.Dash.Step(f.Tick(), true);
      c.Controller->Input.KickDirection = V(sim::fp::One, FP{});
    }
  };
  for (int32_t tick = 1; tick <= 4; ++tick) {
    Tick();
    const InputData& in = InputOf(seats->entities[0][0]);
    // The press of tick 2 is over in tick 3 only because the controller moves the button's current
    // tick on. The node never releases it, so it stays down through tick 4.
    EXPECT_EQ(in.Dash.WasPressed(), tick == 2) << tick;
    EXPECT_EQ(in.Dash.IsDown(), tick >= 2) << tick;
    // What the node does not write keeps last tick's value.
    EXPECT_EQ(in.KickDirection, tick >= 2 ? V(sim::fp::One, FP{}) : FPVector2{}) << tick;
  }
}

TEST_F(ControllerTest, HumanInputReplacesTheWholeRecord) {
  // Slot 0 joins (its bot keeps driving) and takes over on tick 3; slot 1
  // takes over on tick 3 too but never sent any input.
  Start({{{Make(Seat::Joining, 0), Make(Seat::Joining, 1), Seat{}}, {Seat{}, Seat{}, Seat{}}}});
  script.act = [](sim::Frame& f, EntityRef, AIContext& c) {
    c.Controller->Input.Tackle.Step(f.Tick(), true);
    c.Controller->Input.Kick.Step(f.Tick(), true);
    c.Controller->Input.MoveDirection = V(FP{}, sim::fp::One);
  };
  seats->each = [this](sim::Frame& f) {
    // This runs before the controller, so tick 3 is already the humans' and the bots drive ticks 1
    // and 2 only.
    if (f.Tick() != 3) return;
    for (EntityRef e : {seats->entities[0][0], seats->entities[0][1]}) {
      f.Get<ts::Bot>(e).Enabled = false;
      f.Get<PlayerLink>(e).Ready = true;
    }
  };
  Input in;
  in.SetMoveDirection(V(-sim::fp::One, FP{}));
  in.Dash = sim::Button::FromDown(true);
  // Sent before the first tick, so it is there all through the joining phase and would show up if
  // it were read too early.
  SetInput(0, in);

  Tick();
  Tick();
  const EntityRef joining = seats->entities[0][0];
  const EntityRef silent = seats->entities[0][1];
  // While joining, the human's input is not read.
  EXPECT_TRUE(InputOf(joining).Tackle.IsDown());
  EXPECT_EQ(InputOf(joining).MoveDirection, V(FP{}, sim::fp::One));
  Tick();
  // Compared with the input as the frame holds it, after encoding, and not with the values written
  // above.
  const InputData expected = GetPlayerInput(bench->Frame(), 0).ToInputData();
  const InputData& human = InputOf(joining);
  EXPECT_FALSE(human.Tackle.IsDown());
  // Equal to an untouched button, not merely up: nothing of the bot's press may survive the
  // hand-over.
  EXPECT_EQ(human.Tackle, sim::Button{});
  EXPECT_EQ(human.Dash, expected.Dash);
  EXPECT_TRUE(human.Dash.IsDown());
  EXPECT_FALSE(human.Kick.IsDown());
  EXPECT_EQ(human.MoveDirection, expected.MoveDirection);
  // Guards against both sides of the comparison above being zero.
  EXPECT_LT(human.MoveDirection.x, FP{});

  const InputData& none = InputOf(silent);
  EXPECT_EQ(none.MoveDirection, FPVector2{});
  EXPECT_EQ(none.KickDirection, FPVector2{});
  EXPECT_FALSE(none.Dash.IsDown() || none.Kick.IsDown() || none.Tackle.IsDown());
  // The bot held Tackle and Kick down until tick 2. Replacing the record must not turn that into a
  // release for a player who sent nothing.
  EXPECT_FALSE(none.Dash.WasPressed() || none.Kick.WasPressed() || none.Tackle.WasReleased());
}

TEST_F(ControllerTest, ContextGivesMatesEnemiesAndAttackDirection) {
  const auto P = [](int x, int y) { return V(FP::FromInt(x), FP::FromInt(y)); };
  // Team 1 slot 2 is empty; team 0 slot 1 is a human (a mate all the same).
  Start({{{Make(Seat::Bot, 0, P(-10, 1)), Make(Seat::Human, 3, P(-20, 2)), Make(Seat::Bot, 0, P(-30, 3))},
          {Make(Seat::Bot, 0, P(10, -1)), Make(Seat::Bot, 0, P(20, -2)), Seat{}}}});
  Tick();
  const auto& e = seats->entities;
  struct Expect {
    EntityRef self;
    int32_t team;
    FPVector2 self_, mateA, mateB;
    EntityRef enemyA, enemyB, enemyC;
    FP attack;
  };
  // Mates go by slot, cyclically: team 0's slot 0 has slot 2 at (-30, 3) as A and slot 1 at (-20,
  // 2) as B. Team 1's empty slot 2 appears as a mate at (0, 0) and as an empty enemy C. Enemies
  // are listed in slot order whichever bot is asking, and the attack direction changes sign with
  // the team.
  const Expect table[] = {
      {e[0][0], 0, P(-10, 1), P(-30, 3), P(-20, 2), e[1][0], e[1][1], EntityRef{}, sim::fp::One},
      {e[0][2], 0, P(-30, 3), P(-20, 2), P(-10, 1), e[1][0], e[1][1], EntityRef{}, sim::fp::One},
      {e[1][0], 1, P(10, -1), P(0, 0), P(20, -2), e[0][0], e[0][1], e[0][2], -sim::fp::One},
      {e[1][1], 1, P(20, -2), P(10, -1), P(0, 0), e[0][0], e[0][1], e[0][2], -sim::fp::One},
  };
  ASSERT_EQ(script.steps.size(), std::size(table));
  for (size_t i = 0; i < std::size(table); ++i) {
    const Expect& x = table[i];
    const AIContext& c = script.steps[i].seen;
    EXPECT_EQ(script.steps[i].entity, x.self) << i;
    EXPECT_EQ(c.Team, x.team) << i;
    EXPECT_EQ(c.PositionSelf, x.self_) << i;
    EXPECT_EQ(c.PositionMateA, x.mateA) << i;
    EXPECT_EQ(c.PositionMateB, x.mateB) << i;
    EXPECT_EQ(c.EnnemyEntityA, x.enemyA) << i;
    EXPECT_EQ(c.EnnemyEntityB, x.enemyB) << i;
    EXPECT_EQ(c.EnnemyEntityC, x.enemyC) << i;
    EXPECT_EQ(c.AttackDirection, x.attack) << i;
    EXPECT_EQ(c.BallEntity, seats->ball) << i;
    EXPECT_EQ(c.PositionBall, P(7, -2)) << i;
  }
}

}  // namespace
}  // namespace ts
