/*
 * Checks the narrow phase against contacts and casts worked out by hand. Tables of named rows
 * drive the tests: each row places its shapes through the small builders, calls Overlap,
 * CastCircle or CastSegment, and compares the verdict first, then the point, normal and depth or
 * fraction. Values are compared as raw integers, exactly unless a row or test allows a tolerance,
 * so a change in rounding shows up as a failure. Tests share no state, and their order does not
 * matter.
 */
#include "platform/sim/physics_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sim {
namespace {

constexpr FP kQuarterTurn = FP::FromRaw(102943);  // pi/2: the table gives cos 0, sin 1 exactly
// Both angles are truncated to whole raw units: pi/4 times 65536 is 51471.85, stored as 51471.
constexpr FP kEighthTurn = FP::FromRaw(51471);    // pi/4

FPVector2 V(FP x, FP y) { return {x, y}; }
PlacedShape2D Circle(FP r, FPVector2 at) { return PlacedShape2D::At(Shape2D::Circle(r), at, fp::Zero); }
// `half` holds half extents, so V(2, 1) at the origin spans 4 by 2 before it is turned about its
// centre.
PlacedShape2D Box(FPVector2 half, FPVector2 at, FP rotation = fp::Zero) {
  return PlacedShape2D::At(Shape2D::Box(half), at, rotation);
}

// Tolerance in raw units where a rotation off the axes goes through the sine
// table (within one raw unit per value); zero elsewhere.
void ExpectNear(FPVector2 actual, FPVector2 expected, int64_t tolerance, const char* what) {
  // EXPECT rather than ASSERT: when one component is off, the other values of the row are still
  // reported.
  EXPECT_LE(std::llabs(actual.x.raw - expected.x.raw), tolerance) << what << ".x " << actual.x.raw << " vs " << expected.x.raw;
  EXPECT_LE(std::llabs(actual.y.raw - expected.y.raw), tolerance) << what << ".y " << actual.y.raw << " vs " << expected.y.raw;
}

TEST(PhysicsOverlap, ContactTable) {
  struct Case {
    const char* name;
    PlacedShape2D shape;
    PlacedShape2D collider;
    // Rows that expect a miss end here; the fields below keep their defaults and are not read.
    bool hit;
    FPVector2 point = {};
    FPVector2 normal = {};
    FP penetration = {};
    int64_t tolerance = 0;
  };
  // Two worked rows. In "circle centre inside a box" the centre is 0.5 from the x face and 1.5
  // from the y face, so it leaves along x with depth 0.5 + 0.5 = 1. In "boxes overlapping" the
  // overlap is 0.5 along x and 1.5 along y, so x wins; the shape's edge, y from -1 to 1, is
  // clipped to the collider's -0.5 to 1.5, and the middle of what remains gives y = 0.25. The
  // touching rows and the row one raw unit apart fix the limit as inclusive.
  const Case cases[] = {
      {"circles overlapping", Circle(1_fp, V(0_fp, 0_fp)), Circle(1_fp, V(1.5_fp, 0_fp)), true,
       V(0.5_fp, 0_fp), V(-1_fp, 0_fp), 0.5_fp},
      {"circles touching exactly", Circle(1_fp, V(0_fp, 0_fp)), Circle(1_fp, V(2_fp, 0_fp)), true, V(1_fp, 0_fp),
       V(-1_fp, 0_fp), 0_fp},
      {"circles one raw unit apart", Circle(1_fp, V(0_fp, 0_fp)), Circle(1_fp, V(2_fp + FP::FromRaw(1), 0_fp)),
       false},
      // A 3-4-5 triangle: the normal is (0.6, 0.8) truncated to raw units.
      {"circles on a diagonal", Circle(3_fp, V(3_fp, 4_fp)), Circle(3_fp, V(0_fp, 0_fp)), true,
       V(FP::FromRaw(39321 * 3), FP::FromRaw(52428 * 3)), V(FP::FromRaw(39321), FP::FromRaw(52428)), 1_fp},
      {"circle inside circle, same centre", Circle(1_fp, V(2_fp, 2_fp)), Circle(0.5_fp, V(2_fp, 2_fp)), true,
       V(2.5_fp, 2_fp), V(1_fp, 0_fp), 1.5_fp},
      {"circle against a box face", Circle(1_fp, V(0_fp, 2.5_fp)), Box(V(2_fp, 2_fp), V(0_fp, 0_fp)), true,
       V(0_fp, 2_fp), V(0_fp, 1_fp), 0.5_fp},
      {"circle against a box corner", Circle(1.5_fp, V(2.75_fp, 3_fp)), Box(V(2_fp, 2_fp), V(0_fp, 0_fp)), true,
       V(2_fp, 2_fp), V(FP::FromRaw(39321), FP::FromRaw(52428)), 0.25_fp},
      {"circle centre inside a box leaves by the nearer face", Circle(0.5_fp, V(1.5_fp, 0.5_fp)),
       Box(V(2_fp, 2_fp), V(0_fp, 0_fp)), true, V(2_fp, 0.5_fp), V(1_fp, 0_fp), 1_fp},
      {"circle beside a box", Circle(1_fp, V(3.5_fp, 0_fp)), Box(V(2_fp, 2_fp), V(0_fp, 0_fp)), false},
      // Half extents (2, 1) turned a quarter: the box covers x in [-1, 1], y in [-2, 2].
      {"circle against a quarter-turned box", Circle(1_fp, V(1.5_fp, 0_fp)),
       Box(V(2_fp, 1_fp), V(0_fp, 0_fp), kQuarterTurn), true, V(1_fp, 0_fp), V(1_fp, 0_fp), 0.5_fp},
      // A unit square turned 45 degrees has a vertex at (sqrt 2, 0).
      {"circle against a box turned 45 degrees", Circle(1_fp, V(2_fp, 0_fp)),
       Box(V(1_fp, 1_fp), V(0_fp, 0_fp), kEighthTurn), true, V(FP::FromRaw(92682), 0_fp), V(1_fp, 0_fp),
       FP::FromRaw(27146), 3},
      {"box against a circle", Box(V(2_fp, 2_fp), V(0_fp, 0_fp)), Circle(1_fp, V(0_fp, 2.5_fp)), true,
       V(0_fp, 1.5_fp), V(0_fp, -1_fp), 0.5_fp},
      {"boxes overlapping", Box(V(1_fp, 1_fp), V(0_fp, 0_fp)), Box(V(1_fp, 1_fp), V(1.5_fp, 0.5_fp)), true,
       V(0.5_fp, 0.25_fp), V(-1_fp, 0_fp), 0.5_fp},
      {"boxes touching exactly", Box(V(1_fp, 1_fp), V(0_fp, 0_fp)), Box(V(1_fp, 1_fp), V(2_fp, 0_fp)), true,
       V(1_fp, 0_fp), V(-1_fp, 0_fp), 0_fp},
      {"boxes apart", Box(V(1_fp, 1_fp), V(0_fp, 0_fp)), Box(V(1_fp, 1_fp), V(2.5_fp, 0_fp)), false},
      {"box inside a box", Box(V(0.5_fp, 0.5_fp), V(1_fp, 0_fp)), Box(V(2_fp, 2_fp), V(0_fp, 0_fp)), true,
       V(2_fp, 0_fp), V(1_fp, 0_fp), 1.5_fp},
      // A diamond (unit square turned 45 degrees) standing with its bottom
      // vertex 0.2142 deep in a wide box's top face at y = -1.2.
      {"diamond on a box", Box(V(1_fp, 1_fp), V(0_fp, 0_fp), kEighthTurn), Box(V(2_fp, 1_fp), V(0_fp, -2.2_fp)),
       true, V(0_fp, -1.2_fp), V(0_fp, 1_fp), 0.2142_fp, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Contact2D contact{};
    // A wrong verdict leaves no contact worth comparing, so this ends the whole test; the trace
    // above names the row.
    ASSERT_EQ(Overlap(c.shape, c.collider, contact), c.hit);
    if (!c.hit) continue;
    ExpectNear(contact.point, c.point, c.tolerance, "point");
    ExpectNear(contact.normal, c.normal, c.tolerance, "normal");
    EXPECT_LE(std::llabs(contact.penetration.raw - c.penetration.raw), c.tolerance)
        << contact.penetration.raw << " vs " << c.penetration.raw;
  }
}

// Points are left out of the comparison because each lies on its own call's collider: the first
// pair is sqrt 2 apart with a reach of 1.75, so its two points are about 0.336 apart. The second
// pair, once swapped, runs both mixed circle and box branches of Overlap. The small tolerances
// leave room for rounding that differs with the order of the shapes.
TEST(PhysicsOverlap, SwappingTheShapesReversesTheNormal) {
  const PlacedShape2D pairs[][2] = {
      {Circle(1_fp, V(0_fp, 0_fp)), Circle(0.75_fp, V(1_fp, 1_fp))},
      {Circle(1_fp, V(0_fp, 0_fp)), Box(V(1_fp, 0.5_fp), V(1.5_fp, 0.25_fp), 0.3_fp)},
      {Box(V(1_fp, 1_fp), V(0_fp, 0_fp), 0.2_fp), Box(V(1_fp, 0.5_fp), V(1.5_fp, 0.25_fp), -0.4_fp)},
  };
  for (const auto& p : pairs) {
    Contact2D ab{}, ba{};
    ASSERT_TRUE(Overlap(p[0], p[1], ab));
    ASSERT_TRUE(Overlap(p[1], p[0], ba));
    ExpectNear(ab.normal, -ba.normal, 2, "normal");
    EXPECT_LE(std::llabs(ab.penetration.raw - ba.penetration.raw), 4);
  }
}

// Each pair shares one centre exactly on the limit, so only the range check can turn it down;
// without it both would overlap fully. This fixes the range as open: 16384 itself, of either sign,
// is already outside.
TEST(PhysicsOverlap, FarCoordinatesNeverMeet) {
  const FP far = kMaxPhysicsCoordinate;
  Contact2D contact{};
  EXPECT_FALSE(Overlap(Circle(1_fp, V(far, 0_fp)), Circle(1_fp, V(far, 0_fp)), contact));
  EXPECT_FALSE(Overlap(Box(V(1_fp, 1_fp), V(0_fp, -far)), Box(V(1_fp, 1_fp), V(0_fp, -far)), contact));
}

struct CastCase {
  const char* name;
  FPVector2 origin;
  FP radius;  // circle casts
  FPVector2 translation;
  PlacedShape2D collider;
  bool hit;
  FP fraction = {};
  FPVector2 point = {};
  FPVector2 normal = {};
};

// The ASSERT here returns from this helper only, so the calling loop still goes on to the next
// row. For segments the row's radius is not read.
void CheckCast(const CastCase& c, bool segment) {
  SCOPED_TRACE(c.name);
  CastContact2D hit{};
  bool found = segment ? CastSegment(c.origin, c.translation, c.collider, hit)
                       : CastCircle(c.origin, c.radius, c.translation, c.collider, hit);
  ASSERT_EQ(found, c.hit);
  if (!found) return;
  // No tolerance: the table's colliders are unturned or turned a quarter, where the axes are
  // exact, and the fraction is one truncated quotient.
  EXPECT_EQ(hit.fraction.raw, c.fraction.raw);
  ExpectNear(hit.point, c.point, 0, "point");
  ExpectNear(hit.normal, c.normal, 0, "normal");
}

// In the box corner row the box grown along y would be entered at 4/16 = 0.25, but the circle
// around the corner is met at 3/16 = 0.1875, and the earlier one must win. The rows stopping short
// and reaching exactly differ by one raw unit and show that fraction 1 still counts. Moving along
// the wall misses because the grown box was entered at -20/16, behind the start. With no
// translation the cast must return before dividing by its squared length, which is zero.
TEST(PhysicsCast, CircleCastTable) {
  const CastCase cases[] = {
      {"circle against a circle", V(0_fp, 0_fp), 0.5_fp, V(16_fp, 0_fp), Circle(0.5_fp, V(5_fp, 0_fp)), true,
       0.25_fp, V(4.5_fp, 0_fp), V(-1_fp, 0_fp)},
      // Centre distance 1 reached after 4 of 10 units: 0.4 truncated.
      {"fraction truncates", V(0_fp, 0_fp), 0.5_fp, V(10_fp, 0_fp), Circle(0.5_fp, V(5_fp, 0_fp)), true,
       FP::FromRaw(26214), V(4.5_fp, 0_fp), V(-1_fp, 0_fp)},
      {"circle against a wall face", V(0_fp, 0_fp), 0.5_fp, V(16_fp, 0_fp), Box(V(1_fp, 5_fp), V(6_fp, 0_fp)),
       true, FP::FromRaw(4 * 4096 + 2048), V(5_fp, 0_fp), V(-1_fp, 0_fp)},
      // The bottom-left corner (4, 0.75) is met with the centre at (3, 0): a
      // 3-4-5 triangle scaled by 1/4, so the normal is (-0.8, -0.6).
      {"circle against a box corner", V(0_fp, 0_fp), 1.25_fp, V(16_fp, 0_fp), Box(V(1_fp, 1_fp), V(5_fp, 1.75_fp)),
       true, 0.1875_fp, V(4_fp, 0.75_fp), V(FP::FromRaw(-52428), FP::FromRaw(-39321))},
      {"circle against a quarter-turned box", V(0_fp, 0_fp), 0.5_fp, V(16_fp, 0_fp),
       Box(V(2_fp, 1_fp), V(8_fp, 0_fp), kQuarterTurn), true, 0.40625_fp, V(7_fp, 0_fp), V(-1_fp, 0_fp)},
      {"circle passing above a box", V(0_fp, 3_fp), 0.5_fp, V(16_fp, 0_fp), Box(V(1_fp, 2_fp), V(8_fp, 0_fp)), false},
      {"circle stopping short", V(0_fp, 0_fp), 0.5_fp, V(4_fp - FP::FromRaw(1), 0_fp), Circle(0.5_fp, V(5_fp, 0_fp)), false},
      {"circle reaching exactly", V(0_fp, 0_fp), 0.5_fp, V(4_fp, 0_fp), Circle(0.5_fp, V(5_fp, 0_fp)), true, 1_fp,
       V(4.5_fp, 0_fp), V(-1_fp, 0_fp)},
      {"circle moving away", V(0_fp, 0_fp), 0.5_fp, V(-16_fp, 0_fp), Circle(0.5_fp, V(5_fp, 0_fp)), false},
      // Already overlapping: fraction 0 and the separating normal, even when
      // the circle moves away.
      {"starting inside a circle", V(0_fp, 0_fp), 1_fp, V(16_fp, 0_fp), Circle(1_fp, V(-1.5_fp, 0_fp)), true, 0_fp,
       V(-0.5_fp, 0_fp), V(1_fp, 0_fp)},
      {"starting inside a wall", V(0_fp, 0.25_fp), 0.5_fp, V(0_fp, 16_fp), Box(V(5_fp, 0.5_fp), V(0_fp, -0.5_fp)),
       true, 0_fp, V(0_fp, 0_fp), V(0_fp, 1_fp)},
      {"touching, moving in", V(0_fp, 0_fp), 1_fp, V(16_fp, 0_fp), Circle(1_fp, V(2_fp, 0_fp)), true, 0_fp,
       V(1_fp, 0_fp), V(-1_fp, 0_fp)},
      {"touching, moving away", V(0_fp, 0_fp), 1_fp, V(-16_fp, 0_fp), Circle(1_fp, V(2_fp, 0_fp)), false},
      {"touching a wall, moving along it", V(0_fp, 0.5_fp), 0.5_fp, V(16_fp, 0_fp),
       Box(V(20_fp, 0.5_fp), V(0_fp, -0.5_fp)), false},
      {"no translation", V(0_fp, 0_fp), 0.5_fp, V(0_fp, 0_fp), Circle(0.5_fp, V(5_fp, 0_fp)), false},
  };
  for (const CastCase& c : cases) CheckCast(c, false);
}

// The grazing row has a discriminant of exactly 0 (80 * 80 - 256 * 25), which still counts as a
// hit, at 80/256 = 0.3125. Starting strictly inside reports the origin itself with the normal
// against the direction, while starting on a face and leaving it is a miss: the box's entry then
// lies at -2/16, before the segment begins.
TEST(PhysicsCast, SegmentCastTable) {
  const CastCase cases[] = {
      {"segment into a circle", V(0_fp, 0_fp), {}, V(16_fp, 0_fp), Circle(1_fp, V(5_fp, 0_fp)), true, 0.25_fp,
       V(4_fp, 0_fp), V(-1_fp, 0_fp)},
      {"segment grazing a circle", V(0_fp, 1_fp), {}, V(16_fp, 0_fp), Circle(1_fp, V(5_fp, 0_fp)), true, 0.3125_fp,
       V(5_fp, 1_fp), V(0_fp, 1_fp)},
      {"segment into a box", V(0_fp, 0_fp), {}, V(16_fp, 0_fp), Box(V(1_fp, 2_fp), V(8_fp, 1_fp)), true, 0.4375_fp,
       V(7_fp, 0_fp), V(-1_fp, 0_fp)},
      {"segment down into a quarter-turned box", V(8_fp, 8_fp), {}, V(0_fp, -16_fp),
       Box(V(2_fp, 1_fp), V(8_fp, 0_fp), kQuarterTurn), true, 0.375_fp, V(8_fp, 2_fp), V(0_fp, 1_fp)},
      {"segment starting inside a circle", V(5_fp, 0_fp), {}, V(16_fp, 0_fp), Circle(1_fp, V(5.5_fp, 0_fp)), true,
       0_fp, V(5_fp, 0_fp), V(-1_fp, 0_fp)},
      {"segment starting inside a box", V(8_fp, 0.5_fp), {}, V(0_fp, 16_fp), Box(V(1_fp, 2_fp), V(8_fp, 1_fp)),
       true, 0_fp, V(8_fp, 0.5_fp), V(0_fp, -1_fp)},
      {"segment leaving a box face", V(7_fp, 0_fp), {}, V(-16_fp, 0_fp), Box(V(1_fp, 2_fp), V(8_fp, 1_fp)), false},
      {"segment too short", V(0_fp, 0_fp), {}, V(3_fp, 0_fp), Circle(1_fp, V(5_fp, 0_fp)), false},
      {"segment passing by", V(0_fp, 1.5_fp), {}, V(16_fp, 0_fp), Circle(1_fp, V(5_fp, 0_fp)), false},
  };
  for (const CastCase& c : cases) CheckCast(c, true);
}

}  // namespace
}  // namespace sim
