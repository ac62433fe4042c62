// The kick's aim, called directly on the authored pitch: the pass led to the
// receiver, the aim assist, the automatic lob and the goalkeeper's push.
#include <gtest/gtest.h>

#include <string>

#include "platform/sim/fp_vector.h"
#include "simulation/character/character_kick_test_fixture.h"
#include "simulation/character/character_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using namespace sim::literals;
using test::BallWorld;

// Within a few raw units: the expectations below are worked by hand.
void ExpectNear(FPVector2 actual, FPVector2 expected) {
  // Each axis is checked on its own. The raw values are streamed because the assertion itself
  // would print only the size of the difference.
  EXPECT_LE(sim::fp::Abs(actual.x - expected.x).raw, 40) << actual.x.raw << " vs " << expected.x.raw;
  EXPECT_LE(sim::fp::Abs(actual.y - expected.y).raw, 40) << actual.y.raw << " vs " << expected.y.raw;
}

// Finds a goal by the team that defends it, so GoalOf(f, 1) is the goal team 0 attacks. The
// const_cast is there to call Filter; the loop only reads. Gives None when no goal matches.
sim::EntityRef GoalOf(const sim::Frame& f, int32_t defendingTeam) {
  for (auto [e, goal, link] : const_cast<sim::Frame&>(f).Filter<Goal, TeamLink>()) {
    (void)goal;
    if (link->team == defendingTeam) return e;
  }
  return sim::EntityRef::None();
}

// ---- PerformKick

struct PassCase {
  const char* name;
  // Zero switches off the lead from the receiver's speed but not the 0.6 adjustment for its
  // running direction, hence 6.6 instead of 8.1 in the second case.
  FP targetVelocityMax;
  // The sign picks the rule: a rising receiver gets a lob, a falling one only when nearer than
  // AutoLobAllyThreshold, and one at constant height keeps the charged kick.
  FP receiverRise;   // vertical velocity
  FPVector2 receiverAt;
  bool lob;
  FPVector2 aimPoint;  // worked by hand
};

TEST(CharacterPassTest, APassIsLedToTheReceiverWithAtLeastThePassStrength) {
  // Kicker at the origin, receiver 10 away at (6, 8) running (4, 0):
  // lead = clamp01(4 / 8) x 3 = 1.5 and along = (0.6, 0.8) . (1, 0) x 1 = 0.6,
  // so the aim point is (6 + 1.5 + 0.6, 8).
  const PassCase cases[] = {
      {"led", 8_fp, 0_fp, {6_fp, 8_fp}, false, {8.1_fp, 8_fp}},
      {"no speed cap: no lead", 0_fp, 0_fp, {6_fp, 8_fp}, false, {6.6_fp, 8_fp}},
      {"rising", 8_fp, 1_fp, {6_fp, 8_fp}, true, {8.1_fp, 8_fp}},
      // 8 away at (4.8, 6.4), below AutoLobAllyThreshold; 10 away is not below.
      {"falling near", 8_fp, -1_fp, {4.8_fp, 6.4_fp}, true, {6.9_fp, 6.4_fp}},
      {"falling at the threshold", 8_fp, -1_fp, {6_fp, 8_fp}, false, {8.1_fp, 8_fp}},
      // 12 away at (7.2, 9.6): along is still 0.6.
      {"falling far", 8_fp, -1_fp, {7.2_fp, 9.6_fp}, false, {9.3_fp, 9.6_fp}},
      {"constant height", 8_fp, 0_fp, {7.2_fp, 9.6_fp}, false, {9.3_fp, 9.6_fp}},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    BallWorld w(test::RunningRound());
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      // A local asset with its own tuning keeps the hand-worked numbers independent of the
      // content; the tests that use ContentCharacter depend on the authored values instead.
      ASCharacter a;
      a.TapToPassKickStrength = 0.35_fp;
      a.PredictionTargetVelocityMax = c.targetVelocityMax;
      a.PredictionVelocityWeight = 3_fp;
      a.PredictionOppositeDirAdjust = 1_fp;
      a.AutoLobAllyThreshold = 10_fp;
      const sim::EntityRef kicker = test::AddPlayer(f, {0_fp, 0_fp}, 0_fp, 0, 0);
      const sim::EntityRef receiver = test::AddPlayer(f, c.receiverAt, 0_fp, 0, 1);
      test::HandBallTo(f, kicker);
      f.Get<Character>(receiver).VelocityAverage = {4_fp, 0_fp};
      f.Get<Velocity>(receiver).setVerticalVelocity(c.receiverRise);
      CharacterFilter k = test::FilterFor(f, kicker);
      k.character->Target = receiver;
      Kick& kick = f.Get<Kick>(kicker);
      kick.Strength = 0.1_fp;  // weaker than a pass
      // Read before PerformKick, which may replace the behaviour; the cases without a lob expect
      // this one back.
      const sim::AssetRef charged = kick.Behaviour;
      a.PerformKick(f, k);
      EXPECT_EQ(f.Get<Ball>(test::BallOf(f)).playerTarget, receiver);
      EXPECT_EQ(kick.Behaviour, c.lob ? k.character->Lobkick : charged);
      // The kicker stands at the origin, so the aim point normalised is already the expected
      // direction.
      ExpectNear(kick.Direction, sim::Normalized(c.aimPoint));
      EXPECT_GE(kick.Strength, 0.35_fp);  // the authored charge is the identity
      EXPECT_EQ(f.Get<Ball>(test::BallOf(f)).CurrentState, EBallState::Kick);
    });
  }
}

// The counterpart of the pass test: with a goal as Target the kick keeps its strength and
// behaviour, and the ball gets no receiving player.
TEST(CharacterPassTest, AGoalTargetTurnsOnlyTheDirection) {
  BallWorld w(test::RunningRound());
  w.Tick();
  w.Tick([&](sim::Frame& f) {
    const sim::EntityRef kicker = test::AddPlayer(f, {30_fp, 4_fp}, 0_fp, 0, 0);
    test::HandBallTo(f, kicker);
    CharacterFilter k = test::FilterFor(f, kicker);
    const sim::EntityRef goal = GoalOf(f, 1);
    k.character->Target = goal;
    Kick& kick = f.Get<Kick>(kicker);
    kick.Strength = 0.1_fp;
    const sim::AssetRef charged = kick.Behaviour;
    test::ContentCharacter(w).PerformKick(f, k);
    // From the kicker at (30, 4), the vector (12, -4) ends at (42, 0), so the kick turns towards
    // that point.
    ExpectNear(kick.Direction, sim::Normalized(FPVector2{12_fp, -4_fp}));
    // The weak charge of 0.1 stays as it is; the minimum strength of a pass applies to player
    // targets, not to goals.
    EXPECT_EQ(kick.Strength, 0.1_fp);
    EXPECT_EQ(kick.Behaviour, charged);
    EXPECT_EQ(f.Get<Ball>(test::BallOf(f)).playerTarget, sim::EntityRef::None());
  });
}

// ---- GetBestTarget

struct Mate {
  FPVector2 at;
  // Index in the team's entity list. GetBestTarget walks that list in order, which is what settles
  // a tie. Slot 0 belongs to the kicker.
  int32_t slot;
};

struct TargetCase {
  const char* name;
  FPVector2 kicker;
  FP rotation;
  std::vector<Mate> mates;
  // "blue goal", "none", or "slot N"
  std::string expected;
};

// A mate's score is its angle off the facing in degrees plus its weighted distance, and the lowest
// score within the limits wins. The mates at (4, -3) and (4, 3) both score 41.87, so slot 1 keeps
// the pass because a later score must be strictly lower.
TEST(CharacterAimAssistTest, AGoalAheadWinsElseTheBestScoredTeamMate) {
  // Rotations are in radians; half a turn faces the kicker towards negative x, where team 0 has
  // its own goal.
  const FP kLeft = sim::fp::Pi;
  const TargetCase cases[] = {
      // 15 units before the blue goal's line, a mate right ahead does not matter.
      {"goal ahead", {27_fp, 0_fp}, 0_fp, {{{30_fp, 0_fp}, 1}}, "blue goal"},
      {"goal out of reach", {24_fp, 0_fp}, 0_fp, {}, "none"},
      // The own goal behind a red defender facing it is never the target.
      {"own goal", {-30_fp, 0_fp}, kLeft, {{{-34_fp, 0_fp}, 2}}, "slot 2"},
      // Scores: 10 straight ahead gives 10; 5 away at 36.87 degrees gives 41.87.
      {"smaller score", {0_fp, 0_fp}, 0_fp, {{{4_fp, 3_fp}, 1}, {{10_fp, 0_fp}, 2}}, "slot 2"},
      {"tie keeps the earlier slot", {0_fp, 0_fp}, 0_fp, {{{4_fp, -3_fp}, 1}, {{4_fp, 3_fp}, 2}}, "slot 1"},
      {"too wide", {0_fp, 0_fp}, 0_fp, {{{0_fp, 5_fp}, 1}}, "none"},  // 90 + 5 > 60
      {"too far", {0_fp, 0_fp}, 0_fp, {{{20.5_fp, 0_fp}, 1}}, "none"},
      {"at the distance limit", {0_fp, 0_fp}, 0_fp, {{{20_fp, 0_fp}, 1}}, "slot 1"},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    BallWorld w(test::RunningRound());
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      const sim::EntityRef kicker = test::AddPlayer(f, c.kicker, c.rotation, 0, 0);
      // Slots that a case leaves out stay None, as does the expected target when the case says
      // "none".
      sim::EntityRef bySlot[3] = {kicker, sim::EntityRef::None(), sim::EntityRef::None()};
      for (const Mate& m : c.mates) bySlot[m.slot] = test::AddPlayer(f, m.at, 0_fp, 0, m.slot);
      // An opponent right ahead is never a pass target.
      test::AddPlayer(f, c.kicker + FPVector2{0_fp, 1_fp}, 0_fp, 1, 0);
      CharacterFilter k = test::FilterFor(f, kicker);
      const sim::EntityRef got = test::ContentCharacter(w).GetBestTarget(f, k);
      sim::EntityRef expected = sim::EntityRef::None();
      if (c.expected == "blue goal") expected = GoalOf(f, 1);
      // "slot " is five characters long, so index 5 holds the digit: "slot 2" gives bySlot[2].
      if (c.expected.rfind("slot ", 0) == 0) expected = bySlot[c.expected[5] - '0'];
      EXPECT_EQ(got, expected);
    });
  }
}

// Destroying a character does not clear its slot, so GetBestTarget has to test that the entity
// exists. Were the mate still alive, 5 units straight ahead, it would be a valid target.
TEST(CharacterAimAssistTest, ASlotHoldingADestroyedCharacterIsSkipped) {
  BallWorld w(test::RunningRound());
  w.Tick();
  sim::EntityRef kicker, gone;
  w.Tick([&](sim::Frame& f) {
    kicker = test::AddPlayer(f, {0_fp, 0_fp}, 0_fp, 0, 0);
    gone = test::AddPlayer(f, {5_fp, 0_fp}, 0_fp, 0, 1);
  });
  w.Tick([&](sim::Frame& f) { f.Destroy(gone); });
  w.Tick([&](sim::Frame& f) {
    CharacterFilter k = test::FilterFor(f, kicker);
    // Checks the premise: the slot still holds the old reference, so the None below cannot come
    // from an empty slot.
    EXPECT_EQ(f.GetSingleton<TeamManager>().teams[0].entities[1], gone);
    EXPECT_EQ(test::ContentCharacter(w).GetBestTarget(f, k), sim::EntityRef::None());
  });
}

TEST(CharacterAimAssistTest, AMapColliderInTheGoalSearchEndsItWithNone) {
  std::vector<sim::StaticCollider2D> walls(1);
  walls[0].shape = sim::Shape2D::Box({1_fp, 1_fp});
  walls[0].position = {12_fp, 0_fp};
  // Must match the layer in GoalLayerMask below, or the goal search would pass over the wall.
  walls[0].layer = 2;
  // The run without the wall is the control: it picks the mate, which shows that None in the other
  // run is the wall's doing.
  for (const bool wall : {true, false}) {
    SCOPED_TRACE(wall ? "wall ahead" : "open pitch");
    test::CharacterBench b({.walls = wall ? walls : std::vector<sim::StaticCollider2D>{},
                            .tune = [](ASCharacter& a) {
                              // Runs first so that the assignments after it override the bench's
                              // defaults.
                              test::BenchTuning(a);
                              a.GoalLayerMask = sim::LayerMask::Of(2);
                              a.GoalAssistTraceRadius = 10_fp;
                              // With offsetShape 1 and the kicker at the origin facing along x,
                              // the search box is centred at (6, 0) and has to reach the wall at
                              // (12, 0).
                              a.AimAssistDistanceToGoal = 6_fp;
                              a.offsetShape = 1_fp;
                              a.TapToPassMaxDistance = 20_fp;
                              a.TapToPassMaxAngle = 60_fp;
                              a.TapToPassAngleDistModifier = 1_fp;
                            }});
    const sim::EntityRef kicker = b.Add({.state = ECharacterState::Idle});
    const sim::EntityRef mate = b.Add({.position = {5_fp, 0_fp}, .state = ECharacterState::Idle});
    b.Tick([&](sim::Frame& f) {
      // GetBestTarget gives None without a TeamManager, so the control run needs this one. The two
      // characters go into team 0, which is also the team assumed for a kicker without a TeamLink.
      TeamData& team = f.Add<TeamManager>(f.Create())->teams[0];
      team.entities[0] = kicker;
      team.entities[1] = mate;
      CharacterFilter k = test::FilterFor(f, kicker);
      EXPECT_EQ(b.Tuning().GetBestTarget(f, k), wall ? sim::EntityRef::None() : mate);
    });
  }
}

// ---- ShouldAutoLob

struct LobCase {
  const char* name;
  int32_t team;
  FP height;
  bool target;
  int32_t blocker;  // -1 nobody, else the team of the one 3 units ahead
  bool inGoalArea;
  // The x of both the cast's direction and Character::KickDirection; y is 1 in each, so 0 means a
  // kick straight across the pitch.
  FP kickX;
  bool lob;
};

// The rows follow the order of the checks. The first two place an opponent in the way, so only the
// height or the target can prevent the lob. The clearance rows leave the way free, since anyone
// hit by the cast decides before the goal area is looked at. A kick straight across counts as a
// clearance for red (x >= 0) but not for blue (x < 0).
TEST(CharacterAutoLobTest, AnOpponentInTheWayOrAClearanceIsLobbed) {
  const LobCase cases[] = {
      {"airborne", 0, 1_fp, false, 1, false, 1_fp, false},
      {"with a target", 0, 0_fp, true, 1, false, 1_fp, false},
      {"opponent nearest", 0, 0_fp, false, 1, false, 1_fp, true},
      {"team-mate nearest", 0, 0_fp, false, 0, false, 1_fp, false},
      {"nobody, outside the area", 0, 0_fp, false, -1, false, 1_fp, false},
      {"red clearing forwards", 0, 0_fp, false, -1, true, 1_fp, true},
      {"red clearing straight across", 0, 0_fp, false, -1, true, 0_fp, true},
      {"red kicking at its own goal", 0, 0_fp, false, -1, true, -1_fp, false},
      {"blue clearing forwards", 1, 0_fp, false, -1, true, -1_fp, true},
      {"blue straight across", 1, 0_fp, false, -1, true, 0_fp, false},
  };
  for (const LobCase& c : cases) {
    SCOPED_TRACE(c.name);
    BallWorld w(test::RunningRound());
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      // The fixed y of 1 keeps the vector from being zero when kickX is 0, so it can be
      // normalised.
      const FPVector2 dir = sim::Normalized(FPVector2{c.kickX, 1_fp});
      const sim::EntityRef kicker = test::AddPlayer(f, {0_fp, 0_fp}, 0_fp, c.team, 0);
      // Three units along the kick lies within the cast's 4 units. Slot 1 avoids the kicker's slot
      // 0 when both are on the same team.
      if (c.blocker >= 0) test::AddPlayer(f, dir * 3_fp, 0_fp, c.blocker, 1);
      CharacterFilter k = test::FilterFor(f, kicker);
      k.vertical->position = c.height;
      k.character->InGoalArea = c.inGoalArea;
      // Left at its full length, because ShouldAutoLob reads only the sign of x.
      k.character->KickDirection = {c.kickX, 1_fp};
      // Any existing entity would serve: ShouldAutoLob asks only whether the target exists, not
      // what it is.
      if (c.target) k.character->Target = GoalOf(f, 1);
      // A cast of 8 x 0.5 = 4 units of radius 2 along the kick.
      EXPECT_EQ(test::ContentCharacter(w).ShouldAutoLob(f, k, dir * 8_fp), c.lob);
    });
  }
}

}  // namespace
}  // namespace ts
