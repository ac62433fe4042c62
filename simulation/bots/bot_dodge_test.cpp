// A bot's Dash read by its character: the node's press goes through the
// same edges as a human's, so a ball carrier with full stamina dodges once
// per press, however long the bot holds the button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "simulation/bots/dash_graph_test_fixture.h"
#include "simulation/character/character_test_fixture.h"
#include "simulation/character/controller_system.h"

namespace ts::bot_nodes::test {
namespace {

using sim::operator""_fp;

// The bench character's tuning and the Dash graph.
void AddContent(sim::AssetDB& db) {
  auto character = ts::test::ValidCharacterAsset();
  ts::test::BenchTuning(*character);
  db.Add("characters/bench", "ASCharacter", std::move(character));
  auto layers = std::make_unique<sim::LayerTable>();
  layers->layers = {"Player", "Ball", "Arena"};
  db.Add("layers", "LayerTable", std::move(layers));
  AddDashWhileHeldGraph(db);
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
      bots::BlackboardOf(f, e).Set(kHeldKey, held);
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
