// A bot's Dash read by its character: the node's press goes through the
// same edges as a human's, so a ball carrier with full stamina dodges once
// per press, however long the bot holds the button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/bots/blackboard.h"
#include "platform/bots/state_machine.h"
#include "simulation/bots/input_actions.h"
#include "simulation/bots/value_decisions.h"
#include "simulation/character_test_fixture.h"
#include "simulation/controller_system.h"

namespace ts::bot_nodes::test {
namespace {

using sim::operator""_fp;

bots::StateDef ButtonState(std::string name, std::string action, std::string to, std::string when) {
  bots::StateDef s;
  s.name = std::move(name);
  s.actions = {sim::AssetRefFromPath(action)};
  bots::GuardDef guard;
  guard.decision = sim::AssetRefFromPath(when);
  s.transitions = {bots::TransitionDef{std::move(to), guard}};
  return s;
}

// The bench character's tuning, and a graph pressing Dash while the
// blackboard's "Held" is true and releasing it while false.
void AddContent(sim::AssetDB& db) {
  auto character = std::make_unique<ASCharacter>();
  ts::test::BenchTuning(*character);
  db.Add("characters/bench", "ASCharacter", std::move(character));
  auto layers = std::make_unique<sim::LayerTable>();
  layers->layers = {"Player", "Ball", "Arena"};
  db.Add("layers", "LayerTable", std::move(layers));
  auto press = std::make_unique<SetInputAction>();
  press->Value = true;
  db.Add("a/press", "SetInputAction", std::move(press));
  db.Add("a/release", "SetInputAction", std::make_unique<SetInputAction>());
  for (const bool held : {true, false}) {
    auto d = std::make_unique<CheckBlackboardBool>();
    d->Key = "Held";
    d->DesiredValue = bots::AIParam<bool>::Constant(held);
    db.Add(held ? "d/held" : "d/free", "CheckBlackboardBool", std::move(d));
  }
  auto root = std::make_unique<bots::StateMachineRoot>();
  root->initial = "Press";
  root->states = {ButtonState("Press", "a/press", "Release", "d/free"),
                  ButtonState("Release", "a/release", "Press", "d/held")};
  db.Add("root", "StateMachineRoot", std::move(root));
}

TEST(BotButtons, ABallCarrierWithFullStaminaDodgesOncePerPress) {
  sim::AssetDB content;
  AddContent(content);
  ASSERT_TRUE(content.Freeze().empty());
  MatchSetup match;
  match.assets = &content;
  ts::test::CharacterBench b({.content = &content, .contentBehaviour = sim::AssetRefFromPath("characters/bench")});

  const sim::EntityRef e =
      b.Add({.bot = true, .collider = false, .state = ECharacterState::HoldBall}, [&](sim::Frame& f, sim::EntityRef e) {
        f.Get<Character>(e).Ball = f.Create();
        TeamManager& teams = *f.Add<TeamManager>(f.Create());
        teams.teams[0].entities[0] = e;
        teams.teams[0].entityCount = 1;
        bots::InitBlackboard(f, e, nullptr);
        ASSERT_TRUE(bots::Init(content, f, e, sim::AssetRefFromPath("root"), {}));
      });
  // The bot's controller runs before the character, as in a match; between
  // dodges the carrier is given back its full stamina.
  auto tick = [&](bool held) {
    b.Tick([&](sim::Frame& f) {
      if (f.Get<Character>(e).CurrentState == ECharacterState::HoldBall) f.Get<Character>(e).Stamina = 1_fp;
      bots::BlackboardOf(f, e).Set(bots::AIKey::FromName("Held"), held);
      ControllerSystem(match).Update(f);
    });
  };
  const std::string dodge = "StateChanged(e" + std::to_string(e.index) + ", HoldBall, Dodging)";

  // Held for 80 ticks: one dodge (about 31 ticks long), then the carrier
  // dribbles on with full stamina and Dash still down.
  for (int t = 0; t < 80; ++t) tick(true);
  EXPECT_EQ(b.Count(dodge), 1);
  EXPECT_EQ(b.State(e), ECharacterState::HoldBall);
  EXPECT_TRUE(b.In(e).Dash.IsDown());

  // Released, then pressed again: a second dodge.
  tick(false);
  EXPECT_TRUE(b.In(e).Dash.WasReleased());
  tick(true);
  EXPECT_EQ(b.Count(dodge), 2);
  EXPECT_EQ(b.State(e), ECharacterState::Dodging);
}

}  // namespace
}  // namespace ts::bot_nodes::test
