// Plain input writes, the blackboard write and the emote; and a bot's
// buttons as ControllerSystem steps them tick by tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "simulation/bots/blackboard_action.h"
#include "simulation/bots/dash_graph_test_fixture.h"
#include "simulation/bots/emote_action.h"
#include "simulation/bots/input_actions.h"
#include "simulation/bots/node_test_fixture.h"
#include "simulation/character/controller_system.h"
#include "simulation/events/events_character.h"

namespace ts::bot_nodes::test {
namespace {

// One bot at (1, 1) on tick 3. Run builds a new context for each call, so a node sees changes made
// to the frame or the bot's place between two runs.
class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    bot = bench.AddCharacter({0, 0, V(1_fp, 1_fp)});
    // A non-zero tick keeps a press made here apart from the zeros of a cleared button.
    bench.F().Globals().tick = 3;
  }
  template <class T>
  void Run(const T& node, EntityRef who) {
    AIContext c = bench.ContextFor(who);
    node.Update(bench.F(), who, c);
  }
  InputData& Input() { return bench.F().Get<Controller>(bot).Input; }

  NodeBench bench;
  EntityRef bot;
};

TEST_F(InputTest, SetInputActionWritesTheSelectedButton) {
  struct Case {
    EBotInputActions action;
    // A pointer to member lets one table drive both the write and the check that the other two
    // buttons stay up.
    sim::Button InputData::*button;
  };
  const Case cases[] = {
      {EBotInputActions::Dash, &InputData::Dash},
      {EBotInputActions::Tackle, &InputData::Tackle},
      {EBotInputActions::Kick, &InputData::Kick},
  };
  for (const Case& k : cases) {
    auto& press = bench.Add<SetInputAction>("a/press" + std::to_string(static_cast<int>(k.action)));
    press.Action = k.action;
    press.Value = true;
    // Value keeps its default of false, which is what makes this node a release.
    auto& release = bench.Add<SetInputAction>("a/release" + std::to_string(static_cast<int>(k.action)));
    release.Action = k.action;
    Input() = {};
    Run(press, bot);
    for (const Case& other : cases) EXPECT_EQ((Input().*other.button).IsDown(), other.button == k.button);
    EXPECT_TRUE((Input().*k.button).WasPressed());
    // Moves the release to a later tick than the press, so the two edges don't share one.
    ++bench.F().Globals().tick;
    Run(release, bot);
    EXPECT_TRUE((Input().*k.button).WasReleased());
  }
  // A selector outside the enumeration writes nothing.
  auto& none = bench.Add<SetInputAction>("a/none");
  none.Action = static_cast<EBotInputActions>(3);
  none.Value = true;
  Input() = {};
  Run(none, bot);
  // Compares whole buttons and not just IsDown, so a stray tick stamp would fail too.
  for (const Case& k : cases) EXPECT_EQ(Input().*k.button, sim::Button{});
}

TEST_F(InputTest, SetInputDirectionPointsFromTheBot) {
  auto& move = bench.Add<SetInputDirection>("a/move");
  move.Position = bots::AIParam<FPVector2>::Constant(V(4_fp, 5_fp));
  auto& kick = bench.Add<SetInputDirection>("a/kick");
  kick.Direction = EBotInputDirections::KickDirection;
  kick.Position = bots::AIParam<FPVector2>::FromBlackboard("Spot");
  ASSERT_EQ(bench.Freeze(), "");

  Run(move, bot);
  // From (1, 1) to (4, 5) is (3, 4), of length 5, hence (0.6, 0.8).
  EXPECT_EQ(Input().MoveDirection, V(0.6_fp, 0.8_fp));
  EXPECT_EQ(Input().KickDirection, V(0_fp, 0_fp));
  // Set after Freeze, since the node reads the key when it updates. From (1, 1) to (1, -2) is (0,
  // -3), which normalizes to (0, -1).
  bots::BlackboardOf(bench.F(), bot).Set(bots::AIKey::FromName("Spot"), V(1_fp, -2_fp));
  Run(kick, bot);
  EXPECT_EQ(Input().KickDirection, V(0_fp, -1_fp));
  // A position on the bot has no direction.
  bench.Place(bot, V(4_fp, 5_fp));
  Run(move, bot);
  EXPECT_EQ(Input().MoveDirection, V(0_fp, 0_fp));
}

TEST_F(InputTest, SetBlackboardBoolStoresTheResolvedValue) {
  auto& set = bench.Add<SetBlackboardBool>("a/set");
  set.Key = "Emoted";
  // Nothing in this test gives Flag a value, so the default true is what should be stored.
  set.Value = bots::AIParam<bool>::FromConfig("Flag", true);
  ASSERT_EQ(bench.Freeze(), "");
  const bots::AIKey key = bots::AIKey::FromName("Emoted");
  // A key not yet written reads as false, so the true read after the run has to come from the
  // node.
  EXPECT_FALSE(bots::BlackboardOf(bench.F(), bot).Get<bool>(key));
  Run(set, bot);
  EXPECT_TRUE(bots::BlackboardOf(bench.F(), bot).Get<bool>(key));
}

TEST(EmoteSet, EachSeedKeepsItsSix) {
  struct Case {
    int32_t seed;
    std::array<int32_t, 6> emotes;
  };
  // Each entry follows from the one before by x -> (31x + 17) mod 48, starting from the seed. Seed
  // 7 gives 234 mod 48 = 42, then 1319 mod 48 = 23, and the sixth step is back at 7. Seeds 0 and 1
  // lie on the same cycle, so they share six emotes in a different order.
  const Case cases[] = {
      {0, {17, 16, 33, 32, 1, 0}},
      {7, {42, 23, 10, 39, 26, 7}},
      {1, {0, 17, 16, 33, 32, 1}},
      // The non-negative remainder: -1 gives (31 x -1 + 17) mod 48 = 34, not -14.
      {-1, {34, 15, 2, 31, 18, 47}},
  };
  for (const Case& k : cases) EXPECT_EQ(EmoteSet(k.seed), k.emotes) << k.seed;
  // 31 times either extreme does not fit in 32 bits, yet the result must stay in 0 to 47.
  for (const int32_t seed : {INT32_MAX, INT32_MIN})
    for (const int32_t e : EmoteSet(seed)) EXPECT_TRUE(e >= 0 && e < 48) << seed;
}

TEST_F(InputTest, EmoteRaisesOneOfTheBotsSixWithItsTeam) {
  auto& emote = bench.Add<EmoteAction>("a/emote");
  ASSERT_EQ(bench.Freeze(), "");
  const EntityRef blue = bench.AddCharacter({1, 2, V(0_fp, 0_fp)});
  bench.F().Get<Bot>(blue).NameIndex = 7;
  const EntityRef stranger = bench.F().Create();  // no Bot, no team

  struct Case {
    EntityRef who;
    int32_t team;
    std::array<int32_t, 6> set;
  };
  // The expected seed is the bot's NameIndex. The entity without a Bot falls back to seed 1 and
  // team -1.
  const Case cases[] = {{bot, 0, EmoteSet(0)}, {blue, 1, EmoteSet(7)}, {stranger, -1, EmoteSet(1)}};
  for (const Case& k : cases) {
    std::vector<bool> seen(6, false);
    for (int i = 0; i < 60; ++i) {
      // A copy of the generator predicts the pick. Comparing both afterwards shows that the node
      // drew exactly once and with the same range.
      sim::FrameRandom expected = bench.F().Random();
      const int32_t pick = expected.Next(0, 6);
      // Left empty on purpose of the check: the team and the six emotes have to come from the
      // frame and the entity.
      AIContext c;
      emote.Update(bench.F(), k.who, c);
      ExpectSameGenerator(bench.F().Random(), expected);
      const std::vector<EventShowEmote> raised = bench.Raised<EventShowEmote>();
      ASSERT_FALSE(raised.empty());
      // The newest event belongs to this round, whether or not Raised still lists earlier ones.
      const EventShowEmote& last = raised.back();
      EXPECT_EQ(last.entity, k.who);
      EXPECT_EQ(last.team, k.team);
      EXPECT_EQ(last.emoteIndex, k.set[pick]);
      seen[pick] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 6);
  }
}

// A graph that presses Dash while the blackboard's "Held" is true and
// releases it while false, stepped by ControllerSystem as in a match.
class ButtonTicks : public ::testing::Test {
 protected:
  // The graph must be added before Freeze, and Init needs the frozen assets to start the bot on
  // "root". ASSERT macros can't be used in a constructor, so a failure here is recorded without
  // stopping the test.
  ButtonTicks() {
    bot = bench.AddCharacter({0, 0, V(0_fp, 0_fp)});
    AddDashWhileHeldGraph(bench.Content());
    EXPECT_EQ(bench.Freeze(), "");
    EXPECT_TRUE(bots::Init(bench.Assets(), bench.F(), bot, sim::AssetRefFromPath("root"), {}));
    match.assets = &bench.Assets();
  }
  // One tick with Dash held or not; whether Dash was pressed on that tick.
  bool Tick(bool held) {
    // The tick advances and Held is written before the system runs, so the graph reacts to the new
    // value within the same tick.
    ++bench.F().Globals().tick;
    bots::BlackboardOf(bench.F(), bot).Set(kHeldKey, held);
    ControllerSystem(match).Update(bench.F());
    return bench.F().Get<Controller>(bot).Input.Dash.WasPressed();
  }

  NodeBench bench;
  EntityRef bot;
  MatchSetup match;
};

TEST_F(ButtonTicks, APressHoldsForOneTick) {
  // Held is true on ticks 1 to 3 and again from tick 6. Only ticks 1 and 6 count as presses,
  // although the graph asks for Dash on every held tick; the three ticks of holding must not
  // repeat the press.
  const bool held[] = {true, true, true, false, false, true, true};
  const bool pressed[] = {true, false, false, false, false, true, false};
  for (size_t t = 0; t < std::size(held); ++t) {
    EXPECT_EQ(Tick(held[t]), pressed[t]) << "tick " << t + 1;
    EXPECT_EQ(bench.F().Get<Controller>(bot).Input.Dash.IsDown(), held[t]) << "tick " << t + 1;
  }
}

}  // namespace
}  // namespace ts::bot_nodes::test
