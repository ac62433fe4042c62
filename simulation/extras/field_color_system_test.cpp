/*
 * Runs the coloured field inside a small ticking world and checks the cell map afterwards. A test
 * hands Paint a callback that edits the frame or sends a signal; the systems update in the same
 * tick, and Blue then reads back the set of cells whose bit is set. A new field is all team 0, so
 * it is team 1's paint that shows, and some tests clear Map midway to drop earlier paint. Refresh
 * events are gathered by tick number, which tells in which ticks the map changed.
 */
#include "simulation/extras/field_color_system.h"

#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/entity_prototype.h"
#include "platform/sim/transform.h"
#include "simulation/extras/extras_test_fixture.h"
#include "simulation/extras/modifier_system.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// A point in whole world units; a cell is 2 units wide, so At(10, 10) lies in column 5, row 5.
FPVector2 At(int64_t x, int64_t y) { return {FP::FromInt(x), FP::FromInt(y)}; }
// Row-major index: Cell(5, 5) is 5 + 5 * 40 = 205. Nothing is range-checked, so a column of 40
// would name column 0 of the next row.
int32_t Cell(int32_t column, int32_t row) { return column + row * FieldColorSystem::grid_w; }

// A coloured field (all team 0 at first) over a modifier system, as the
// extras order has them, with a mine prototype in the content.
struct FieldFixture {
  // Declared before the harness and so destroyed after it: FieldColorSystem keeps a reference to
  // this database.
  sim::AssetDB assets;
  sim::AssetRef mine;
  std::unique_ptr<test::ExtrasHarness> h;
  sim::EntityRef field;
  std::vector<int32_t> refreshTicks;

  // The prototype goes in before Freeze, and the field entity is made inside a tick, so one tick
  // has already run when a test begins.
  FieldFixture() {
    mine = assets.Add("extras/test_mine", "EntityPrototype", std::make_unique<sim::EntityPrototype>());
    EXPECT_TRUE(assets.Freeze().empty());
    std::vector<std::unique_ptr<sim::System>> s;
    s.push_back(std::make_unique<ModifierSystem>());
    s.push_back(std::make_unique<FieldColorSystem>(assets));
    h = std::make_unique<test::ExtrasHarness>(MatchFrameOptions{.modifiers = true, .fieldColor = true}, std::move(s));
    // The listener captures this, so a fixture must stay where it was built and not be copied or
    // moved.
    h->Session().Events().Listen<EventOnFieldRefresh>(
        [this](const EventOnFieldRefresh& e) { refreshTicks.push_back(e.tick); });
    h->Tick([&](sim::Frame& f) {
      field = f.Create();
      f.Add<FieldColor>(field)->MinePrototype = mine;
      f.Add<sim::Transform2D>(field);
    });
  }
  const FieldColor& Field() const { return h->Frame().Get<FieldColor>(field); }
  // The cells of team 1.
  std::set<int32_t> Blue() const {
    std::set<int32_t> out;
    for (int32_t i = 0; i < FieldColorSystem::kCells; ++i)
      if (FieldColorSystem::CellTeam(Field(), i) == 1) out.insert(i);
    return out;
  }
  void Paint(std::function<void(sim::Frame&)> fn) { h->Tick(std::move(fn)); }
};

// Gives a character the parts the colour rules need: a team, a place, a height and a Modifiers
// component to receive the effects. Tests take away TeamLink or raise the height to switch a rule
// off.
sim::EntityRef AddMember(sim::Frame& f, int32_t team, FPVector2 at) {
  const sim::EntityRef e = f.Create();
  f.Add<Character>(e);
  *f.Add<TeamLink>(e) = {0, team};
  f.Add<sim::Transform2D>(e)->position = at;
  f.Add<sim::Transform2DVertical>(e);
  f.Add<Modifiers>(e);
  return e;
}

TEST(FieldColorTest, WorldToFieldCoversTheGridFromTheOrigin) {
  struct Row {
    FPVector2 at;
    int32_t index;
  };
  // The edges are tried one raw step (1/65536) apart: 131071 is just under 2.0 and still cell 0,
  // while 2.0 starts column 1. The last cell is 39 + 17 * 40 = 719. The negative rows matter
  // because a truncating division would turn -1 raw into cell 0 instead of reporting it as
  // outside.
  const Row rows[] = {
      {At(0, 0), 0},
      {{FP::FromRaw(131071), FP::FromRaw(131071)}, 0},
      {At(2, 0), 1},
      {At(0, 2), 40},
      {{FP::FromRaw(80 * 65536 - 1), FP::FromRaw(36 * 65536 - 1)}, 719},
      {At(80, 0), -1},
      {At(0, 36), -1},
      {{FP::FromRaw(-1), FP::FromInt(4)}, -1},
      {{FP::FromInt(4), FP::FromRaw(-1)}, -1},
  };
  for (const Row& r : rows) EXPECT_EQ(FieldColorSystem::WorldToField(r.at), r.index) << r.at.x.raw << "," << r.at.y.raw;
}

TEST(FieldColorTest, MatchStartSplitsTheFieldAndOnlyChangesRefresh) {
  FieldFixture t;
  t.Paint([](sim::Frame& f) { signals::OnGameStateChanged(f, EGameState::MatchWarmup, EGameState::MatchStarting); });
  // Read after the paint, so it is the number of the tick that did the split.
  const int32_t resetTick = t.h->Frame().Tick();
  std::set<int32_t> right;
  for (int32_t row = 0; row < 18; ++row)
    for (int32_t column = 20; column < 40; ++column) right.insert(Cell(column, row));
  EXPECT_EQ(t.Blue(), right);
  // Other state changes leave it; an unchanged cell is no change.
  t.Paint([](sim::Frame& f) {
    signals::OnGameStateChanged(f, EGameState::MatchStarting, EGameState::RoundStarting);
    signals::ColorCelIdx(f, Cell(0, 0), 0);
    signals::ColorCel(f, At(79, 35), 1);
  });
  // Cell 0 was team 0 since the split, so this is a real change, two ticks after it.
  t.Paint([](sim::Frame& f) { signals::ColorCelIdx(f, Cell(0, 0), 1); });
  EXPECT_EQ(t.Blue().count(Cell(0, 0)), 1u);
  // The tick between them is absent: cell (0, 0) was already team 0, and (79, 35) is column 39,
  // row 17, already team 1.
  EXPECT_THAT(t.refreshTicks, ::testing::ElementsAre(resetTick, resetTick + 2));
  // The flag must be down again after the tick that reported the change, or the next tick would
  // report it once more.
  EXPECT_FALSE(t.Field().Dirty);
}

TEST(FieldColorTest, TheRollingBallPaintsItsTrailAPointBehind) {
  FieldFixture t;
  sim::EntityRef ball, blue;
  t.Paint([&](sim::Frame& f) {
    blue = AddMember(f, 1, At(0, 30));
    ball = f.Create();
    f.Add<Ball>(ball)->lastPlayerHeld = blue;
    f.Add<sim::Transform2D>(ball)->position = At(10, 10);
    f.Add<sim::Transform2DVertical>(ball);
  });
  // The first tick painted from the origin of prevBallPos; start clean.
  t.Paint([&](sim::Frame& f) {
    f.Get<FieldColor>(t.field).Map = {};
    f.Get<sim::Transform2D>(ball).position = At(16, 10);
  });
  // The ball went from x = 10 to x = 16, that is from column 5 to column 8. The end cell is left
  // out, since the trail stays a point behind the ball.
  EXPECT_EQ(t.Blue(), (std::set<int32_t>{Cell(5, 5), Cell(6, 5), Cell(7, 5)}));
  // The ball stands still, and this tick paints the cell it stopped in: 16 / 2 = column 8.
  t.Paint({});
  EXPECT_EQ(t.Blue(), (std::set<int32_t>{Cell(5, 5), Cell(6, 5), Cell(7, 5), Cell(8, 5)}));

  // In the air, then held: nothing painted, but the trail starts afresh.
  t.Paint([&](sim::Frame& f) {
    f.Get<FieldColor>(t.field).Map = {};
    f.Get<sim::Transform2D>(ball).position = At(30, 20);
    f.Get<sim::Transform2DVertical>(ball).position = FP::FromInt(1);
  });
  t.Paint([&](sim::Frame& f) {
    f.Get<sim::Transform2D>(ball).position = At(40, 20);
    f.Get<sim::Transform2DVertical>(ball).position = {};
    f.Get<Ball>(ball).CurrentState = EBallState::Held;
  });
  EXPECT_TRUE(t.Blue().empty());
  // prevBallPos follows the ball even while nothing is painted. Otherwise the release below would
  // draw a line from where the trail broke off to (40, 20).
  EXPECT_EQ(t.Field().prevBallPos, At(40, 20));
  t.Paint([&](sim::Frame& f) { f.Get<Ball>(ball).CurrentState = EBallState::Idle; });
  EXPECT_EQ(t.Blue(), (std::set<int32_t>{Cell(20, 10)}));

  // A painter without a team paints nothing.
  t.Paint([&](sim::Frame& f) {
    f.Get<FieldColor>(t.field).Map = {};
    f.Remove<TeamLink>(blue);
    f.Get<sim::Transform2D>(ball).position = At(50, 20);
  });
  // The trail lags by a tick, so a second tick is needed before the cell at (50, 20) can be ruled
  // out too.
  t.Paint({});
  EXPECT_TRUE(t.Blue().empty());
}

TEST(FieldColorTest, SplatsPaintADiscShortOnItsPositiveSides) {
  struct Row {
    const char* name;
    FPVector2 center;
    int32_t radius;
    // The value -2 can't be confused with a cell index or with the -1 that WorldToField gives
    // outside the grid.
    int32_t exclude;  // -2: SplatField
    std::set<int32_t> painted;
  };
  // Offsets run in world units from -radius to radius - 1. With radius 1 around (10, 10), the
  // points (10, 10), (9, 10) and (10, 9) give cells (5, 5), (4, 5) and (5, 4), while (9, 9) is
  // farther than 1 away. Radius 0 leaves no offsets, and at the corner the negative ones fall off
  // the grid.
  const Row rows[] = {
      {"radius 0", At(10, 10), 0, -2, {}},
      {"radius 1", At(10, 10), 1, -2, {Cell(5, 5), Cell(4, 5), Cell(5, 4)}},
      {"radius 1 sparing the centre", At(10, 10), 1, Cell(5, 5), {Cell(4, 5), Cell(5, 4)}},
      {"at the corner, clipped", At(0, 0), 1, -2, {Cell(0, 0)}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new field for each row, so paint from one case can't hide a gap in the next.
    FieldFixture t;
    t.Paint([&](sim::Frame& f) {
      if (r.exclude == -2) signals::SplatField(f, r.center, r.radius, 1);
      else signals::SplatFieldExclude(f, r.center, r.radius, r.exclude, 1);
    });
    EXPECT_EQ(t.Blue(), r.painted);
  }
}

TEST(FieldColorTest, ACrossPaintsThreeRowsAndThreeColumnsWithTheIndexArithmetic) {
  struct Row {
    const char* name;
    FPVector2 center;
    // Samples on both sides of the edges, not the full set of painted cells.
    std::vector<int32_t> painted, spared;
  };
  // The arms are runs of plain indices, so they wrap at the sides. Starting at column 39, row 0
  // paints 39, 40 and 41, which are Cell(39, 0), Cell(0, 1) and Cell(1, 1); in the last row 720
  // and 721 lie past the map. Rows starting from -1 end at index 118, Cell(38, 2), which spares
  // Cell(39, 2).
  const Row rows[] = {
      // Rows 6..8 from (0, 12); columns 10..12 from (20, 0).
      {"inside",
       At(21, 11),
       {Cell(0, 6), Cell(39, 8), Cell(10, 0), Cell(12, 17)},
       {Cell(0, 5), Cell(0, 9), Cell(13, 0)}},
      // Column 39's run goes on into columns 0 and 1 of the next row.
      {"last column", At(79, 11), {Cell(39, 0), Cell(0, 1), Cell(1, 1), Cell(39, 17)}, {Cell(0, 0), Cell(2, 1)}},
      // A start of -1 (left of the grid) shifts the columns one cell back.
      {"left of the grid",
       {FP::FromRaw(32768), FP::FromInt(11)},
       {Cell(0, 0), Cell(1, 0), Cell(39, 0), Cell(0, 17), Cell(1, 17)},
       {Cell(2, 0)}},
      // Above the grid: rows from -1, that is row 0 but its first cell.
      {"above the grid", At(21, 35), {Cell(1, 0), Cell(39, 0), Cell(0, 1), Cell(38, 2)}, {Cell(39, 2), Cell(0, 3)}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FieldFixture t;
    t.Paint([&](sim::Frame& f) { signals::SplatFieldCross(f, r.center, 1); });
    const std::set<int32_t> blue = t.Blue();
    for (int32_t i : r.painted) EXPECT_EQ(blue.count(i), 1u) << i;
    for (int32_t i : r.spared) EXPECT_EQ(blue.count(i), 0u) << i;
  }
}

TEST(FieldColorTest, GoalsAndRespawnsSplashTheOtherColour) {
  FieldFixture t;
  sim::EntityRef red, ball;
  t.Paint([&](sim::Frame& f) {
    const sim::EntityRef goal = f.Create();
    f.Add<Goal>(goal)->scoringTeam = 0;  // blue defends it
    f.Add<sim::Transform2D>(goal)->position = At(60, 18);
    signals::OnGoal(f, goal, sim::EntityRef::None(), sim::EntityRef::None());
  });
  std::set<int32_t> blue = t.Blue();
  EXPECT_EQ(blue.count(FieldColorSystem::WorldToField(At(60, 18))), 1u);
  EXPECT_EQ(blue.count(FieldColorSystem::WorldToField(At(75, 18))), 1u);  // offset +15
  EXPECT_EQ(blue.count(FieldColorSystem::WorldToField(At(44, 18))), 1u);  // offset -16
  // Column 38 begins at x = 76, offset +16, just past the last positive offset of 15.
  EXPECT_EQ(blue.count(FieldColorSystem::WorldToField(At(77, 18))), 0u);
  // Offsets 12 and 12 are about 16.97 away, outside the disc though inside its bounding square.
  EXPECT_EQ(blue.count(FieldColorSystem::WorldToField(At(72, 30))), 0u);

  t.Paint([&](sim::Frame& f) {
    f.Get<FieldColor>(t.field).Map = {};
    red = AddMember(f, 0, At(0, 34));
    ball = f.Create();
    f.Add<Ball>(ball)->lastPlayerHeld = red;
    f.Add<sim::Transform2D>(ball)->position = At(20, 18);
    // The painter is red, so a trail would clear bits out of the blue splash checked below.
    f.Add<sim::Transform2DVertical>(ball)->position = FP::FromInt(3);  // no trail
    signals::OnEntityRespawned(f, ball);
  });
  blue = t.Blue();
  EXPECT_EQ(blue.count(FieldColorSystem::WorldToField(At(10, 18))), 1u);
  EXPECT_EQ(blue.count(FieldColorSystem::WorldToField(At(29, 18))), 1u);
  // Column 15 begins at x = 30, offset +10, where a radius of 10 has already stopped at +9.
  EXPECT_EQ(blue.count(FieldColorSystem::WorldToField(At(31, 18))), 0u);
  // A last holder without a team splashes nothing; neither does a character.
  t.Paint([&](sim::Frame& f) {
    f.Get<FieldColor>(t.field).Map = {};
    f.Remove<TeamLink>(red);
    signals::OnEntityRespawned(f, ball);
    signals::OnEntityRespawned(f, red);
  });
  EXPECT_TRUE(t.Blue().empty());
}

TEST(FieldColorTest, AMineDropsWhenTheTimerExceedsTwentySeconds) {
  FieldFixture t;
  const int32_t before = t.h->Frame().EntityCount();
  // The update adds one tick: this leaves the timer at exactly 20 s.
  t.Paint([&](sim::Frame& f) {
    f.Get<FieldColor>(t.field).MineDeployementTimer = FieldColorSystem::deployMineTimeMin - f.DeltaTime();
  });
  // Exactly 20 s is not enough: the timer has to exceed the limit, which the next tick makes it
  // do.
  EXPECT_EQ(t.h->Frame().EntityCount(), before);
  EXPECT_EQ(t.Field().MineDeployementTimer, FieldColorSystem::deployMineTimeMin);
  t.Paint({});
  ASSERT_EQ(t.h->Frame().EntityCount(), before + 1);
  EXPECT_EQ(t.Field().MineDeployementTimer, sim::fp::Zero);
  // The harness hands out a const frame; the cast is for iterating with Filter, and the loop below
  // just reads.
  sim::Frame& f = const_cast<sim::Frame&>(t.h->Frame());
  // Without this flag the loop would pass even if no entity other than the field had a transform.
  bool found = false;
  for (auto [e, at] : f.Filter<sim::Transform2D>()) {
    if (e == t.field) continue;
    found = true;
    // The test accepts whichever of the three spots was picked, as the choice is not fixed here.
    const std::set<std::pair<int64_t, int64_t>> places = {{20, 8}, {40, 18}, {60, 28}};
    EXPECT_EQ(places.count({at->position.x.AsInt(), at->position.y.AsInt()}), 1u);
  }
  EXPECT_TRUE(found);
}

TEST(FieldColorTest, ColourEffectsFollowTheCellUnderfootAndOutlastIt) {
  FieldFixture t;
  sim::EntityRef onOwn, onOther, jumping;
  t.Paint([&](sim::Frame& f) {
    signals::OnGameStateChanged(f, EGameState::MatchWarmup, EGameState::MatchStarting);
    // Column 5 belongs to team 0 after the split, so the same ground is home for this one and
    // hostile for the two of team 1.
    onOwn = AddMember(f, 0, At(10, 10));
    onOther = AddMember(f, 1, At(10, 12));
    jumping = AddMember(f, 1, At(10, 14));
    f.Get<sim::Transform2DVertical>(jumping).position = FP::FromInt(1);
  });
  // ModifierSystem stands ahead of FieldColorSystem in the list, so a further tick lets it work on
  // what the field granted.
  t.Paint({});
  // Applies the modifier to a base of 10, so a result of 12 means a fifth faster.
  const auto speed = [&](sim::EntityRef e) {
    return TurfstormHelper::ApplyModifier(t.h->Frame(), e, EModifier::MovementSpeed, FP::FromInt(10)).raw;
  };
  const auto stamina = [&](sim::EntityRef e) {
    return TurfstormHelper::ApplyModifier(t.h->Frame(), e, EModifier::StaminaRegen, FP::FromInt(10)).raw;
  };
  EXPECT_EQ(speed(onOwn), 12 << 16);
  EXPECT_EQ(stamina(onOwn), 10 << 16);
  EXPECT_EQ(speed(onOther), 557056);  // 10 - 1.5
  EXPECT_EQ(stamina(onOther), 5 << 16);
  EXPECT_FALSE(TurfstormHelper::TryGetModifier(t.h->Frame(), jumping, EModifier::MovementSpeed));

  // Off the grid: the sources run out 0.2 s (13107 raw, 12 ticks of 1092) later.
  t.Paint([&](sim::Frame& f) { f.Get<sim::Transform2D>(onOther).position = At(-5, 10); });
  // Starts at 1 because the tick that moved the character off the grid already counts.
  int32_t ticks = 1;
  // The bound of 40 ends the loop if the modifier should fail to run out.
  while (TurfstormHelper::TryGetModifier(t.h->Frame(), onOther, EModifier::MovementSpeed) && ticks < 40) {
    t.Paint({});
    ++ticks;
  }
  // Twelve ticks take off 12 * 1092 = 13104 raw, 3 short of 13107, so it takes a thirteenth.
  EXPECT_EQ(ticks, 13);
}

}  // namespace
}  // namespace ts
