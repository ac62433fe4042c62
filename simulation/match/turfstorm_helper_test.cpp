/*
 * Checks the frame queries and the direction functions against small hand-built frames. The team
 * and bot tests share a fixture that owns one frame and makes entities with chosen components, so
 * each case differs from a match by a single missing part. The modifier test builds its own
 * frames, because the layout decides whether Modifiers can be added at all, and compares checksums
 * around the reads to show that they leave the frame unchanged.
 */
#include "simulation/match/turfstorm_helper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/sim/fp_math.h"
#include "simulation/state/component_setup.h"
#include "simulation/state/components.h"

namespace ts {
namespace {

using namespace TurfstormHelper;

class HelperTest : public ::testing::Test {
 protected:
  HelperTest() : f_(MatchFrameLayout()) {}

  sim::EntityRef InTeam(int32_t team) {
    const sim::EntityRef e = f_.Create();
    f_.Add<TeamLink>(e)->team = team;
    return e;
  }
  // Inside this class the method's name hides the component type, which is why the body writes
  // ts::Character. A linked character is always blue, whereas InTeam lets the test choose the
  // team.
  sim::EntityRef Character(bool bot, bool linked) {
    const sim::EntityRef e = f_.Create();
    f_.Add<ts::Character>(e);
    if (bot) f_.Add<Bot>(e);
    if (linked) f_.Add<TeamLink>(e)->team = TEAM_BLU;
    return e;
  }

  sim::Frame f_;
};

TEST_F(HelperTest, TeamTests) {
  const sim::EntityRef red1 = InTeam(TEAM_RED), red2 = InTeam(TEAM_RED), blue = InTeam(TEAM_BLU);
  const sim::EntityRef loner = f_.Create(), loner2 = f_.Create();
  // Destroyed and carried past EndTick before the cases run, so they hold a reference to an entity
  // that once had a red link. It must not match red1 although both were made for the same team.
  const sim::EntityRef gone = InTeam(TEAM_RED);
  f_.Destroy(gone);
  f_.EndTick();
  const struct {
    const char* what;
    sim::EntityRef a, b;
    bool same;
  } cases[] = {
      {"same team", red1, red2, true},
      {"other team", red1, blue, false},
      {"one without a link", red1, loner, false},
      {"both without a link", loner, loner2, false},
      {"itself with a link", blue, blue, true},
      {"itself without a link", loner, loner, false},
      {"a stale reference", red1, gone, false},
      {"None", sim::EntityRef::None(), sim::EntityRef::None(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AreInSameTeam(f_, c.a, c.b), c.same) << c.what;
    // The relation is symmetric, so each pair is asked in both orders; a null test on only one of
    // the two links would show up here.
    EXPECT_EQ(AreInSameTeam(f_, c.b, c.a), c.same) << c.what << ", swapped";
  }

  EXPECT_TRUE(IsInTeam(f_, red1, TEAM_RED));
  EXPECT_FALSE(IsInTeam(f_, red1, TEAM_BLU));
  EXPECT_TRUE(IsInTeam(f_, blue, 1));
  EXPECT_FALSE(IsInTeam(f_, loner, 0));  // no link is no team, not team 0
  EXPECT_FALSE(IsInTeam(f_, gone, TEAM_RED));

  EXPECT_EQ(GetTeamAttackDirection(0), sim::fp::One);
  // Only 0 attacks towards +x. The values -1 and 2 are no team index, yet they take the same
  // branch as blue.
  for (int32_t team : {1, -1, 2}) EXPECT_EQ(GetTeamAttackDirection(team), -sim::fp::One) << team;
}

TEST_F(HelperTest, GetBotIsTheFirstCharacterWithBotAndTeam) {
  EXPECT_EQ(GetBot(f_), sim::EntityRef::None());
  // Three near misses, each lacking one of the three components: a bot without a team, a character
  // without Bot, and a linked bot without Character. GetBot must pass over them all and still
  // return None.
  Character(/*bot=*/true, /*linked=*/false);
  Character(/*bot=*/false, /*linked=*/true);
  const sim::EntityRef notACharacter = InTeam(TEAM_RED);
  f_.Add<Bot>(notACharacter);
  EXPECT_EQ(GetBot(f_), sim::EntityRef::None());
  const sim::EntityRef first = Character(true, true);
  const sim::EntityRef second = Character(true, true);
  EXPECT_EQ(GetBot(f_), first);
  // Marked for destruction: no longer iterated.
  f_.Destroy(first);
  EXPECT_EQ(GetBot(f_), second);
}

TEST(Directions, RadToDirEqualsToDirectionEverywhere) {
  using sim::FP;
  // Covers zero, both signs, one raw unit past a full turn, several negative turns and the two
  // ends of the 64-bit range. INT64_MIN is the case whose magnitude has no signed counterpart.
  const FP angles[] = {FP::FromRaw(0),
                       sim::fp::PiHalf,
                       -sim::fp::PiHalf,
                       sim::fp::Pi,
                       sim::fp::Pi2 + FP::FromRaw(1),
                       sim::fp::Pi * -10,
                       FP::FromRaw(INT64_MIN),
                       FP::FromRaw(INT64_MAX),
                       FP::FromRaw(-411774 * 3 - 5)};
  // Compared exactly rather than within a tolerance: the two functions must agree bit for bit,
  // since either may feed simulation state.
  for (FP a : angles) EXPECT_EQ(RadToDir(a), ToDirection(a)) << a.raw;

  // The axes within the table's precision.
  const struct {
    FP angle;
    int64_t x, y;
  } axes[] = {{FP::FromRaw(0), 65536, 0}, {sim::fp::PiHalf, 0, 65536}, {-sim::fp::PiHalf, 0, -65536}};
  for (const auto& c : axes) {
    const sim::FPVector2 d = ToDirection(c.angle);
    // One raw unit of tolerance, where 65536 raw is 1.0, so an entry may be off by 1/65536.
    EXPECT_NEAR(d.x.raw, c.x, 1) << c.angle.raw;
    EXPECT_NEAR(d.y.raw, c.y, 1) << c.angle.raw;
  }
}

TEST(Modifiers, ReadFromTheComponentOrFallBack) {
  using sim::FP;
  const FP base = FP::FromInt(10), fallback = FP::FromInt(-7);
  // An ordinary match has no room for Modifiers at all.
  sim::Frame ordinary(MatchFrameLayout());
  const sim::EntityRef anyone = ordinary.Create();
  EXPECT_FALSE(TryGetModifier(ordinary, anyone, EModifier::MovementSpeed));
  EXPECT_EQ(ApplyModifier(ordinary, anyone, EModifier::MovementSpeed, base, fallback), fallback);

  sim::Frame f(MatchFrameLayout({.modifiers = true}));
  const sim::EntityRef plain = f.Create();
  const sim::EntityRef empty = f.Create();
  f.Add<Modifiers>(empty);  // no dictionary yet
  const sim::EntityRef modified = f.Create();
  Modifiers* m = f.Add<Modifiers>(modified);
  m->categoriesRef = f.AllocateDictionary<EModifier, Modifier>(4);
  Modifier speed{};
  speed.values[0] = FP::FromRatio(3, 2);  // the product of the multiplicative sources
  speed.values[1] = FP::FromInt(2);       // the sum of the additive ones
  f.Dictionary(m->categoriesRef).Set(EModifier::MovementSpeed, speed);

  // Taken after the setup has made its last write, so a difference at the end of the test can only
  // come from the reads between.
  const uint64_t checksumBefore = f.Checksum();
  for (sim::EntityRef e : {plain, empty, sim::EntityRef::None()}) {
    EXPECT_FALSE(TryGetModifier(f, e, EModifier::MovementSpeed));
    EXPECT_EQ(ApplyModifier(f, e, EModifier::MovementSpeed, base), base);
    EXPECT_EQ(ApplyModifier(f, e, EModifier::MovementSpeed, base, fallback), fallback);
  }
  EXPECT_TRUE(TryGetModifier(f, modified, EModifier::MovementSpeed));
  // The dictionary exists here but holds no entry for this modifier, which is a different path to
  // null from the missing component and the unallocated dictionary above.
  EXPECT_FALSE(TryGetModifier(f, modified, EModifier::JumpVelocity));
  EXPECT_EQ(ApplyModifier(f, modified, EModifier::MovementSpeed, base), FP::FromInt(18));  // (10 + 2) x 1.5
  EXPECT_EQ(ApplyModifier(f, modified, EModifier::JumpVelocity, base, fallback), fallback);
  EXPECT_EQ(f.Checksum(), checksumBefore) << "reading wrote to the frame";
}

}  // namespace
}  // namespace ts
