#include "platform/sim/physics_queries.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/physics_system.h"
#include "platform/sim/physics_test_fixture.h"

namespace sim::test {
namespace {

// A row of colliders along +x and two walls:
//   a    player circle r 0.5 at x 2
//   zone ability trigger r 0.5 at x 3
//   b    player circle r 0.5 at x 4
//   ball ball circle r 0.25 at x 6
//   map 0: wall x 9.5 .. 10.5, tagged "GoalTag"; map 1: wall x -10.5 .. -9.5
class PhysicsQueries : public ::testing::Test {
 protected:
  PhysicsQueries() : frame(PhysicsLayout()) {
    a = AddCollider(frame, V(2_fp, 0_fp), {.shape = Shape2D::Circle(0.5_fp)});
    zone = AddCollider(frame, V(3_fp, 0_fp), {.shape = Shape2D::Circle(0.5_fp), .layer = kAbility, .trigger = true});
    b = AddCollider(frame, V(4_fp, 0_fp), {.shape = Shape2D::Circle(0.5_fp)});
    ball = AddCollider(frame, V(6_fp, 0_fp), {.shape = Shape2D::Circle(0.25_fp), .layer = kBall});
    statics.push_back(Wall(V(10_fp, 0_fp), V(0.5_fp, 5_fp), "GoalTag"));
    statics.push_back(Wall(V(-10_fp, 0_fp), V(0.5_fp, 5_fp)));
  }

  Physics2D Physics() const { return Physics2D(frame, statics); }

  // The hits as names, in order.
  std::vector<std::string> Named(const Hits2D& hits) const {
    std::vector<std::string> out;
    for (const Hit2D& h : hits) {
      if (h.IsMapCollider()) out.push_back("map" + std::to_string(h.staticIndex));
      else if (h.entity == a) out.push_back("a");
      else if (h.entity == b) out.push_back("b");
      else if (h.entity == zone) out.push_back("zone");
      else if (h.entity == ball) out.push_back("ball");
      else out.push_back("entity" + std::to_string(h.entity.index));
    }
    return out;
  }

  Frame frame;
  std::vector<StaticCollider2D> statics;
  EntityRef a, zone, b, ball;
};

using Names = std::vector<std::string>;

TEST_F(PhysicsQueries, RayHitsComeInOrderWithPointsAndFractions) {
  Hits2D hits;
  Physics().RayCast(V(0_fp, 0_fp), V(3_fp, 0_fp), 16_fp, {}, hits);
  ASSERT_EQ(Named(hits), (Names{"a", "zone", "b", "ball", "map0"}));
  const FP entry[] = {1.5_fp, 2.5_fp, 3.5_fp, 5.75_fp, 9.5_fp};
  for (int i = 0; i < hits.Count(); ++i) {
    EXPECT_EQ(hits[i].point, V(entry[i], 0_fp)) << i;
    EXPECT_EQ(hits[i].normal, V(-1_fp, 0_fp)) << i;
    EXPECT_EQ(hits[i].fraction, entry[i] / 16_fp) << i;
    EXPECT_EQ(hits[i].distance, entry[i]) << i;
  }
  EXPECT_EQ(hits[4].tag, "GoalTag");
  EXPECT_FALSE(hits[0].IsMapCollider());
  EXPECT_TRUE(hits[1].isTrigger);

  Physics().LineCast(V(12_fp, 0_fp), V(-12_fp, 0_fp), {}, hits);
  EXPECT_EQ(Named(hits), (Names{"map0", "ball", "b", "zone", "a", "map1"}));
}

TEST_F(PhysicsQueries, LayerMasksTriggersKindsAndIgnoreFilterHits) {
  struct Case {
    const char* name;
    QueryOptions options;
    Names expected;
  };
  const LayerMask player = LayerMask::Of(kPlayer);
  const Case cases[] = {
      {"all layers", {}, {"a", "zone", "b", "ball", "map0"}},
      {"player layer", {.layers = player}, {"a", "b"}},
      {"player and ball", {.layers = player | LayerMask::Of(kBall)}, {"a", "b", "ball"}},
      {"empty mask", {.layers = LayerMask{}}, {}},
      {"no triggers", {.triggers = TriggerFilter::Exclude}, {"a", "b", "ball", "map0"}},
      {"triggers only", {.triggers = TriggerFilter::Only}, {"zone"}},
      {"static only", {.kinds = ColliderKinds::Of(ColliderKind::Static)}, {"map0"}},
      {"dynamic only", {.kinds = ColliderKinds::Of(ColliderKind::Dynamic)}, {"a", "zone", "b", "ball"}},
      {"ignoring a", {.ignore = a}, {"zone", "b", "ball", "map0"}},
      {"nearest only", {.layers = LayerMask::Of(kBall) | LayerMask::Of(kArena), .nearestOnly = true}, {"ball"}},
  };
  for (const Case& c : cases) {
    Hits2D hits;
    Physics().RayCast(V(0_fp, 0_fp), V(1_fp, 0_fp), 16_fp, c.options, hits);
    EXPECT_EQ(Named(hits), c.expected) << c.name;
  }
}

TEST_F(PhysicsQueries, DisabledRemovedAndUnplacedCollidersAreLeftOut) {
  frame.Get<PhysicsCollider2D>(a).enabled = 0;
  frame.Destroy(b);  // marked: gone for the physics although still readable this tick
  frame.Remove<Transform2D>(zone);
  Hits2D hits;
  Physics().RayCast(V(0_fp, 0_fp), V(1_fp, 0_fp), 16_fp, {}, hits);
  EXPECT_EQ(Named(hits), (Names{"ball", "map0"}));
}

TEST_F(PhysicsQueries, EqualDistancesGoByEntityIndexThenMapIndex) {
  Frame f(PhysicsLayout());
  EntityRef below = AddCollider(f, V(0_fp, -2_fp), {});  // created first: the lower index
  EntityRef above = AddCollider(f, V(0_fp, 2_fp), {});
  std::vector<StaticCollider2D> walls = {Wall(V(1.5_fp, 0_fp), V(0.5_fp, 0.5_fp)),
                                         Wall(V(-1.5_fp, 0_fp), V(0.5_fp, 0.5_fp))};
  Hits2D hits;
  Physics2D(f, walls).OverlapShape(Shape2D::Circle(1_fp), V(0_fp, 0_fp), fp::Zero, {}, hits);
  ASSERT_EQ(hits.Count(), 4);
  EXPECT_EQ(hits[0].entity, below);
  EXPECT_EQ(hits[1].entity, above);
  EXPECT_EQ(hits[2].staticIndex, 0);
  EXPECT_EQ(hits[3].staticIndex, 1);
  for (const Hit2D& h : hits) {
    EXPECT_EQ(h.distance, 1_fp);
    EXPECT_EQ(h.penetration, 0_fp);
  }
}

TEST(PhysicsVerticalSpans, ACollidersSpanMustMeetTheQuerys) {
  Frame f(PhysicsLayout());
  // One entity standing on [2, 3]; one without a vertical transform; a map
  // collider with the span [0, 1] and one without a span.
  EntityRef raised = AddCollider(f, V(0_fp, 0_fp), {.vertical = true, .bottom = 2_fp, .height = 1_fp});
  EntityRef flat = AddCollider(f, V(0_fp, 0.5_fp), {});
  std::vector<StaticCollider2D> walls = {Wall(V(0_fp, 1_fp), V(1_fp, 1_fp)), Wall(V(0_fp, -1_fp), V(1_fp, 1_fp))};
  walls[0].hasVerticalSpan = true;
  walls[0].bottom = 0_fp;
  walls[0].height = 1_fp;

  struct Case {
    FP position, height;
    bool raised, lowWall;
  };
  const FP justAbove = 3_fp + FP::FromRaw(1);
  const Case cases[] = {
      {0_fp, 1.8_fp, false, true},   // below the raised entity
      {0_fp, 2_fp, true, true},      // reaching its bottom exactly
      {3_fp, 1_fp, true, false},     // starting at its top exactly
      {justAbove, 1_fp, false, false},
      {2.5_fp, 0_fp, true, false},   // a single height inside it
      {2.5_fp, -1_fp, true, false},  // an extent reaching down: [1.5, 2.5]
      {1_fp, 0_fp, false, true},     // the low wall's top
  };
  for (const Case& c : cases) {
    Hits2D hits;
    Physics2D(f, walls).OverlapShape(Shape2D::Circle(0.5_fp), V(0_fp, 0_fp), fp::Zero,
                                      {.span = VerticalSpan::Of(c.position, c.height)}, hits);
    bool sawRaised = false, sawFlat = false, sawLow = false, sawUnbounded = false;
    for (const Hit2D& h : hits) {
      sawRaised |= h.entity == raised;
      sawFlat |= h.entity == flat;
      sawLow |= h.staticIndex == 0;
      sawUnbounded |= h.staticIndex == 1;
    }
    EXPECT_EQ(sawRaised, c.raised) << c.position.raw << " " << c.height.raw;
    EXPECT_EQ(sawLow, c.lowWall) << c.position.raw << " " << c.height.raw;
    EXPECT_TRUE(sawFlat);
    EXPECT_TRUE(sawUnbounded);
  }
}

TEST_F(PhysicsQueries, ShapeCastStopsAtCirclesAndWallsAndCanIgnoreTheCaster) {
  EntityRef caster = AddCollider(frame, V(0_fp, 0_fp), {.shape = Shape2D::Circle(0.25_fp), .layer = kBall});
  const QueryOptions solid{.triggers = TriggerFilter::Exclude};
  Hits2D hits;
  Physics().ShapeCast(0.25_fp, V(0_fp, 0_fp), V(16_fp, 0_fp), solid, hits);
  // The caster's own collider overlaps the circle at the start.
  ASSERT_GE(hits.Count(), 1);
  EXPECT_EQ(hits[0].entity, caster);
  EXPECT_EQ(hits[0].fraction, 0_fp);

  QueryOptions ignoring = solid;
  ignoring.ignore = caster;
  Physics().ShapeCast(0.25_fp, V(0_fp, 0_fp), V(16_fp, 0_fp), ignoring, hits);
  ASSERT_EQ(Named(hits), (Names{"a", "b", "ball", "map0"}));
  // Centre distances 0.75 from a and b, 0.5 from the ball, 0.25 from the wall face.
  const FP centreAt[] = {1.25_fp, 3.25_fp, 5.5_fp, 9.25_fp};
  const FP pointAt[] = {1.5_fp, 3.5_fp, 5.75_fp, 9.5_fp};
  for (int i = 0; i < hits.Count(); ++i) {
    EXPECT_EQ(hits[i].fraction, centreAt[i] / 16_fp) << i;
    EXPECT_EQ(hits[i].point, V(pointAt[i], 0_fp)) << i;
    EXPECT_EQ(hits[i].normal, V(-1_fp, 0_fp)) << i;
  }
  EXPECT_EQ(hits[3].tag, "GoalTag");

  // Overlapping b at the start: a hit at fraction 0 that pushes back towards -x.
  Physics().ShapeCast(0.25_fp, V(3.5_fp, 0_fp), V(16_fp, 0_fp), ignoring, hits);
  ASSERT_FALSE(hits.Empty());
  EXPECT_EQ(hits[0].entity, b);
  EXPECT_EQ(hits[0].fraction, 0_fp);
  EXPECT_EQ(hits[0].normal, V(-1_fp, 0_fp));
}

TEST_F(PhysicsQueries, OverlapReportsContactsAgainstARotatedBox) {
  // An aim box of half extents (1, 3) turned a quarter around (3.5, 0): it
  // covers x in [0.5, 6.5] and y in [-1, 1], with a and b inside. Each gets
  // out soonest by moving the box 1.5 down (its half height 1 plus their
  // radius), and b's contact point lies nearer the box's centre.
  Hits2D hits;
  Physics().OverlapShape(Shape2D::Box(V(1_fp, 3_fp)), V(3.5_fp, 0_fp), FP::FromRaw(102943),
                         {.layers = LayerMask::Of(kPlayer)}, hits);
  ASSERT_EQ(Named(hits), (Names{"b", "a"}));
  EXPECT_EQ(hits[0].penetration, 1.5_fp);
  EXPECT_EQ(hits[0].normal, V(0_fp, -1_fp));
  EXPECT_EQ(hits[0].point, V(4_fp, -0.5_fp));
  EXPECT_EQ(hits[1].point, V(2_fp, -0.5_fp));
}

// The physics system works out its map's bounds and placed shapes once; a
// query through them must find exactly what one through the raw map finds,
// down to the far corners of a long turned wall.
TEST(PhysicsMapColliders, TheSystemsMapAnswersAsTheRawMap) {
  Frame frame(PhysicsLayout());
  std::vector<StaticCollider2D> walls{Wall(V(0_fp, 0_fp), V(8_fp, 0.5_fp)), Wall(V(3_fp, 6_fp), V(0.25_fp, 4_fp))};
  walls[0].rotation = FP::FromRaw(51471);  // about 45 degrees
  walls.push_back(walls[1]);
  walls[2].shape = Shape2D::Circle(1.5_fp);
  const PhysicsSystem2D system(walls);
  struct Probe {
    FPVector2 at;
    size_t hits;
  };
  for (const Probe& p : {Probe{V(5.6_fp, 5.6_fp), 1}, Probe{V(-5.6_fp, -5.6_fp), 1}, Probe{V(6.2_fp, 6.2_fp), 0},
                         Probe{V(3_fp, 7.8_fp), 2}, Probe{V(4.7_fp, 6_fp), 2}, Probe{V(20_fp, 0_fp), 0}}) {
    SCOPED_TRACE(testing::Message() << p.at.x.raw << "," << p.at.y.raw);
    Hits2D raw, kept;
    const QueryOptions o{.layers = LayerMask::Of(kArena)};
    Physics2D(frame, walls).OverlapShape(Shape2D::Circle(0.5_fp), p.at, fp::Zero, o, raw);
    Physics2D(frame, system.MapColliders()).OverlapShape(Shape2D::Circle(0.5_fp), p.at, fp::Zero, o, kept);
    ASSERT_EQ(static_cast<size_t>(raw.Count()), p.hits);
    ASSERT_EQ(kept.Count(), raw.Count());
    for (int i = 0; i < raw.Count(); ++i) {
      EXPECT_EQ(kept[i].staticIndex, raw[i].staticIndex);
      EXPECT_EQ(kept[i].point, raw[i].point);
      EXPECT_EQ(kept[i].normal, raw[i].normal);
      EXPECT_EQ(kept[i].penetration, raw[i].penetration);
    }
  }
}

// The map's grid only passes over colliders that could not meet a query: a
// crowded map answers every kind of query exactly as the same map walked
// whole, in dense patches, across cells and at the grid's edges, for long,
// turned, raised and far-off colliders alike.
TEST(PhysicsMapColliders, ACrowdedMapAnswersThroughItsGridAsTheRawMap) {
  Frame frame(PhysicsLayout());
  std::vector<StaticCollider2D> map;
  for (int i = 0; i < 400; ++i) {  // a 20 x 20 patch, a unit apart
    StaticCollider2D s = Wall(V(FP::FromInt(i % 20 - 10), FP::FromInt(i / 20 - 10)), V(0.3_fp, 0.2_fp));
    if (i % 3 == 0) s.shape = Shape2D::Circle(FP::FromRaw(13107 + 4000 * (i % 7)));
    if (i % 5 == 1) s.rotation = FP::FromRaw(9000 * i);
    if (i % 11 == 0) {
      s.hasVerticalSpan = true;
      s.bottom = 1_fp;
      s.height = 2_fp;
    }
    map.push_back(s);
  }
  map.push_back(Wall(V(0_fp, 40_fp), V(60_fp, 1_fp)));      // over a whole row of cells
  map.push_back(Wall(V(300_fp, 0_fp), V(1_fp, 1_fp)));      // far out, stretching the grid
  map.push_back(Wall(V(20000_fp, 0_fp), V(1_fp, 1_fp)));    // off the plane
  const PhysicsSystem2D system(map);
  ASSERT_TRUE(system.Map().grid->Built());

  const auto same = [](const Hits2D& raw, const Hits2D& grid) {
    ASSERT_EQ(grid.Count(), raw.Count());
    for (int i = 0; i < raw.Count(); ++i) {
      EXPECT_EQ(grid[i].staticIndex, raw[i].staticIndex);
      EXPECT_EQ(grid[i].point, raw[i].point);
      EXPECT_EQ(grid[i].normal, raw[i].normal);
      EXPECT_EQ(grid[i].penetration, raw[i].penetration);
      EXPECT_EQ(grid[i].fraction, raw[i].fraction);
    }
  };
  std::vector<FPVector2> probes = {V(0_fp, 39.5_fp), V(-59_fp, 41_fp), V(299.2_fp, 0.5_fp), V(150_fp, 0_fp)};
  for (int x = -20; x <= 20; ++x)
    for (int y = -20; y <= 20; ++y) probes.push_back(V(FP::FromRaw(x * 45875), FP::FromRaw(y * 45875 + 7)));
  const Physics2D raw(frame, map), grid(frame, system.Map());
  const QueryOptions o{.layers = LayerMask::Of(kArena), .span = VerticalSpan::Of(0_fp, 1.5_fp)};
  int hits = 0;
  for (const FPVector2 p : probes) {
    SCOPED_TRACE(testing::Message() << p.x.raw << "," << p.y.raw);
    Hits2D a, b;
    raw.OverlapShape(Shape2D::Circle(0.45_fp), p, fp::Zero, o, a);
    grid.OverlapShape(Shape2D::Circle(0.45_fp), p, fp::Zero, o, b);
    same(a, b);
    hits += a.Count();
    raw.OverlapShape(Shape2D::Box(V(0.8_fp, 0.3_fp)), p, 0.5_fp, o, a);
    grid.OverlapShape(Shape2D::Box(V(0.8_fp, 0.3_fp)), p, 0.5_fp, o, b);
    same(a, b);
    raw.ShapeCast(0.25_fp, p, V(3_fp, 1.3_fp), o, a);
    grid.ShapeCast(0.25_fp, p, V(3_fp, 1.3_fp), o, b);
    same(a, b);
    raw.LineCast(p, p + V(-7_fp, 2.5_fp), o, a);
    grid.LineCast(p, p + V(-7_fp, 2.5_fp), o, b);
    same(a, b);
  }
  EXPECT_GT(hits, 500);
}

TEST(PhysicsHits, AFullCollectionKeepsTheNearest) {
  Hits2D hits;
  for (int i = 0; i < Hits2D::kCapacity + 8; ++i) {
    Hit2D h;
    h.entity = EntityRef{i, 1};
    h.distance = FP::FromInt((i * 17) % (Hits2D::kCapacity + 8));  // every distance once, out of order
    hits.Insert(h);
  }
  ASSERT_EQ(hits.Count(), Hits2D::kCapacity);
  EXPECT_TRUE(hits.Overflowed());
  for (int i = 0; i < hits.Count(); ++i) EXPECT_EQ(hits[i].distance, FP::FromInt(i));
}

}  // namespace
}  // namespace sim::test
