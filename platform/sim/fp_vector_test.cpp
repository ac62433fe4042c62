/*
 * Pins fixed-point vector math to exact raw integers, so a result that drifts by one raw unit
 * fails instead of passing as close enough. The cases build vectors from whole units or from raw
 * values, then check angles, rotation, length, normalizing, clamping, reflection, segment
 * projection and products, with zero, tiny and huge inputs among them. The last test chains angle,
 * length and rotation through the integer formulas of the input encoding, so a rounding change in
 * one function shows up there as a wrong encoded byte.
 */
#include "platform/sim/fp_vector.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/sim/fp_math.h"

namespace sim {
namespace {

FP Raw(int64_t r) { return FP::FromRaw(r); }
// Whole units scale by 65536, so V(1, 0) holds raw 65536 while RawV(1, 0) holds the smallest step
// above zero.
FPVector2 V(int64_t x, int64_t y) { return {FP::FromInt(x), FP::FromInt(y)}; }
FPVector2 RawV(int64_t x, int64_t y) { return {Raw(x), Raw(y)}; }

TEST(FPVectorAngles, SignedAngleFromUpCountsCounterClockwise) {
  struct Case {
    FPVector2 v;
    int64_t angle;
  };
  // Straight down could be either +pi or -pi; the table fixes it at +205887, and the zero vector
  // at 0. The lower diagonals follow by subtraction: 205887 - 51472 = 154415.
  const Case cases[] = {
      {V(0, 1), 0},          {V(0, -1), 205887},   {V(-1, 0), 102943},  {V(1, 0), -102943},
      {V(0, 0), 0},          {RawV(0, -1), 205887}, {V(-1, 1), 51472},   {V(1, 1), -51472},
      {V(-1, -1), 154415},   {V(1, -1), -154415},
  };
  for (const Case& c : cases) EXPECT_EQ(SignedAngleFromUp(c.v).raw, c.angle) << c.v.x.raw << "," << c.v.y.raw;
  // INT64_MIN keeps its sign: a vector far to the left is +pi/2 from up.
  EXPECT_EQ(SignedAngleFromUp(RawV(std::numeric_limits<int64_t>::min(), 0)).raw, 102943);
}

TEST(FPVectorAngles, SignedAngleFromXIsAtan2) {
  EXPECT_EQ(SignedAngleFromX(V(1, 0)).raw, 0);
  EXPECT_EQ(SignedAngleFromX(V(0, 1)).raw, 102943);
  // The negative x axis takes the positive end of the range, +pi, just as straight down does when
  // measured from up.
  EXPECT_EQ(SignedAngleFromX(V(-1, 0)).raw, 205887);
  EXPECT_EQ(SignedAngleFromX(V(0, -1)).raw, -102943);
  EXPECT_EQ(SignedAngleFromX(V(0, 0)).raw, 0);
}

TEST(FPVectorAngles, UnsignedAngleBetweenVectors) {
  EXPECT_EQ(AngleDegrees(V(1, 0), V(0, 1)), FP::FromInt(90));
  // Swapping the arguments must not change the sign, unlike the signed angles above.
  EXPECT_EQ(AngleDegrees(V(0, 1), V(1, 0)), FP::FromInt(90));
  EXPECT_EQ(AngleDegrees(V(1, 0), V(-3, 0)), FP::FromInt(180));
  EXPECT_EQ(AngleDegrees(V(2, 2), V(5, 5)), fp::Zero);
  // A zero vector has no direction, so the angle is defined as 0 instead of failing.
  EXPECT_EQ(AngleDegrees(V(1, 0), V(0, 0)), fp::Zero);
  EXPECT_EQ(AngleDegrees(V(0, 0), V(0, 0)), fp::Zero);
  EXPECT_EQ(AngleDegrees(V(1, 0), V(1, 1)), FP::FromInt(45));
  EXPECT_EQ(AngleRadians(V(1, 0), V(0, -1)), fp::PiHalf);
  EXPECT_EQ(AngleRadians(V(1, 0), V(-1, 0)), fp::Pi);
  EXPECT_EQ(AngleRadians(V(1, 0), V(0, 0)), fp::Zero);
  // Tiny vectors keep their direction: the exact products are used.
  EXPECT_EQ(AngleDegrees(RawV(1, 0), RawV(0, 1)), FP::FromInt(90));

  FPVector3 x{fp::One, fp::Zero, fp::Zero};
  FPVector3 z{fp::Zero, fp::Zero, fp::One};
  EXPECT_EQ(AngleDegrees(x, z), FP::FromInt(90));
  EXPECT_EQ(AngleDegrees(x, -x), FP::FromInt(180));
  EXPECT_EQ(AngleRadians(x, z), fp::PiHalf);
  EXPECT_EQ(AngleDegrees(x, FPVector3{}), fp::Zero);
  // Long vectors do not overflow the cross product.
  FPVector3 far{FP::FromInt(1 << 30), fp::Zero, fp::Zero};
  // Components are 2^46 raw, so one product reaches 2^92 and needs more than 64 bits. The vectors
  // share no nonzero axis, hence exactly 90 degrees.
  FPVector3 farUp{fp::Zero, FP::FromInt(1 << 30), FP::FromInt(1 << 30)};
  EXPECT_EQ(AngleDegrees(far, farUp), FP::FromInt(90));
}

TEST(FPVectorRotate, TurnsTheUpVectorExactlyOnTheAxes) {
  EXPECT_EQ(Rotate(FPVector2::Up(), fp::Zero), FPVector2::Up());
  // Positive angles turn counter-clockwise, taking up to the left. Equality is exact, so sine and
  // cosine may not be off by even one raw unit on the axes.
  EXPECT_EQ(Rotate(FPVector2::Up(), fp::PiHalf), V(-1, 0));
  EXPECT_EQ(Rotate(FPVector2::Up(), -fp::PiHalf), V(1, 0));
  EXPECT_EQ(Rotate(FPVector2::Up(), fp::Pi), V(0, -1));
  EXPECT_EQ(Rotate(FPVector2::Up(), -fp::Pi), V(0, -1));
  // Rotating up by an angle is (-sin, cos) and points back along that angle.
  for (int64_t a : {1143, 2286, 51471, 100000, -77777, 205000}) {
    FPVector2 r = Rotate(FPVector2::Up(), Raw(a));
    EXPECT_EQ(r, (FPVector2{-FPMath::Sin(Raw(a)), FPMath::Cos(Raw(a))}));
    // The trip through sine, cosine and back to an angle rounds at several steps, so two raw units
    // of slack are allowed here.
    EXPECT_NEAR(SignedAngleFromUp(r).raw, a, 2) << a;
  }
  // FromAngle measures from the x axis, so a quarter turn gives up, where rotating up by the same
  // angle gives left.
  EXPECT_EQ(FromAngle(fp::PiHalf), V(0, 1));
}

TEST(FPVectorLength, FloorsEachProductThenTakesTheExactRoot) {
  EXPECT_EQ(Length(V(3, 4)), FP::FromInt(5));
  EXPECT_EQ(Length(FPVector3{FP::FromInt(2), FP::FromInt(3), FP::FromInt(6)}), FP::FromInt(7));
  EXPECT_EQ(Distance(V(1, 1), V(4, 5)), FP::FromInt(5));
  EXPECT_EQ(SqrLength(V(3, 4)), FP::FromInt(25));
  // (1, 1) raw: each square floors to 0, as the input encoding computes it.
  EXPECT_EQ(Length(RawV(1, 1)), fp::Zero);
  // The unit diagonal: sqrt(2 * floor(46341^2 / 2^16) raw).
  EXPECT_EQ(Length(RawV(46341, 46341)).raw, 65536);
  // Far beyond the int64 range of the squared length.
  EXPECT_EQ(Length(V(3'000'000'000, 4'000'000'000)), FP::FromInt(5'000'000'000));
}

TEST(FPVectorNormalized, ZeroStaysZeroAndShortVectorsKeepDirection) {
  EXPECT_EQ(Normalized(V(0, 0)), V(0, 0));
  EXPECT_EQ(Normalized(FPVector3{}), FPVector3{});
  EXPECT_EQ(Normalized(V(0, -7)), V(0, -1));
  // Length would floor 9 / 65536 to 0 for this vector, so normalizing has to work from the
  // unfloored squares.
  EXPECT_EQ(Normalized(RawV(3, 0)), V(1, 0));
  // 3/5 of 65536 is 39321.6 and 4/5 is 52428.8; both lose their fraction.
  EXPECT_EQ(Normalized(RawV(3, 4)), RawV(39321, 52428));
  EXPECT_EQ(Normalized(V(3, 4)), RawV(39321, 52428));
  // INT64_MIN has no positive counterpart in 64 bits, so a plain negation or absolute value would
  // overflow here.
  EXPECT_EQ(Normalized(RawV(std::numeric_limits<int64_t>::min(), 0)), V(-1, 0));
}

TEST(FPVectorClampMagnitude, ShortensOnlyLongVectors) {
  EXPECT_EQ(ClampMagnitude(V(3, 4), FP::FromInt(10)), V(3, 4));
  // A limit equal to the length returns the vector unchanged, without a rounding pass through
  // normalizing.
  EXPECT_EQ(ClampMagnitude(V(3, 4), FP::FromInt(5)), V(3, 4));
  EXPECT_EQ(ClampMagnitude(V(0, 30), FP::FromInt(5)), V(0, 5));
  EXPECT_EQ(ClampMagnitude(V(3, 4), fp::Zero), V(0, 0));
  // A negative limit acts like zero and does not flip the vector.
  EXPECT_EQ(ClampMagnitude(V(3, 4), -fp::One), V(0, 0));
}

TEST(FPVectorReflect, MirrorsOnTheNormal) {
  EXPECT_EQ(Reflect(V(1, -1), V(0, 1)), V(1, 1));
  // With v - 2 * dot * n the dot is -2, so x becomes 2 - 4 = -2. The normals in these cases have
  // unit length.
  EXPECT_EQ(Reflect(V(2, 0), V(-1, 0)), V(-2, 0));
  EXPECT_EQ(Reflect(FPVector3{fp::One, -fp::One, fp::Zero}, FPVector3::Up()),
            (FPVector3{fp::One, fp::One, fp::Zero}));
}

TEST(FPVectorNearestPoint, ClampsToTheSegment) {
  FPVector2 a = V(0, 0);
  FPVector2 b = V(10, 0);
  // The projection is at 0.3 of the segment. Flooring that fraction first would give 19660 and end
  // at raw 196600, not the expected 196608.
  EXPECT_EQ(NearestPointOnSegment(V(3, 5), a, b), V(3, 0));
  EXPECT_EQ(NearestPointOnSegment(V(-3, 5), a, b), a);
  EXPECT_EQ(NearestPointOnSegment(V(13, -5), a, b), b);
  // A segment of zero length has no direction to project on, so its start point is the answer.
  EXPECT_EQ(NearestPointOnSegment(V(3, 5), a, a), a);
  EXPECT_EQ(NearestPointOnSegment(V(5, 5), V(0, 0), V(10, 10)), V(5, 5));
  FPVector3 p{FP::FromInt(2), FP::FromInt(7), FP::FromInt(1)};
  EXPECT_EQ(NearestPointOnSegment(p, FPVector3{}, FPVector3{FP::FromInt(4), fp::Zero, fp::Zero}),
            (FPVector3{FP::FromInt(2), fp::Zero, fp::Zero}));
}

// The 2D cross product is a signed scalar, positive when the second vector lies counter-clockwise
// from the first. Scaling floors toward minus infinity: raw -1 times a half is -0.5 and becomes
// -1, while 3 times a half becomes 1.
TEST(FPVectorProducts, DotAndCross) {
  EXPECT_EQ(Dot(V(1, 2), V(3, 4)), FP::FromInt(11));
  EXPECT_EQ(Cross(V(1, 0), V(0, 1)), fp::One);
  EXPECT_EQ(Cross(V(0, 1), V(1, 0)), -fp::One);
  FPVector3 x{fp::One, fp::Zero, fp::Zero};
  FPVector3 y{fp::Zero, fp::One, fp::Zero};
  EXPECT_EQ(Cross(x, y), (FPVector3{fp::Zero, fp::Zero, fp::One}));
  EXPECT_EQ(Dot(x, y), fp::Zero);
  // Components floor like FP products.
  EXPECT_EQ(RawV(-1, 3) * fp::Half, RawV(-1, 1));
}

}  // namespace
}  // namespace sim

namespace sim {
namespace {

// The input record encodes directions with integer formulas over these
// functions; the raws they must give are fixed by the wire format.
TEST(FPVectorAngles, GiveTheRawsTheInputEncodingNeeds) {
  // Maps -pi..pi onto 256 steps with rounding. Up gives q = 32768 and then 128; down gives q =
  // 65536 and then 256, which the mask wraps to 0.
  auto moveDirection = [](FPVector2 v) {
    int64_t a = SignedAngleFromUp(v).raw;
    int64_t q = ((a + 205887) * 65536) / 411774;
    return ((q * 256 + 32768) >> 16) & 0xFF;
  };
  // Adding 23592960, which is 360 degrees in raw units, keeps the remainder from going negative.
  // Up leaves 0 and yields sector 1; sectors are two degrees wide.
  auto kickSector = [](FPVector2 v) {
    int64_t a = SignedAngleFromUp(v).raw;
    int64_t degrees = ((a * 3754936) >> 16) + 23592960;
    return ((degrees % 23592960) / 2 + 65536) >> 16;
  };
  // A length of 65535 raw would already give 254, so the normalized diagonal below has to reach a
  // full 65536.
  auto strength = [](FPVector2 v) { return ((Length(v).raw * 255) >> 16) & 0xFF; };
  EXPECT_EQ(moveDirection(V(0, 1)), 128);
  EXPECT_EQ(kickSector(V(0, 1)), 1);
  EXPECT_EQ(moveDirection(V(-1, 1)), 160);
  EXPECT_EQ(kickSector(V(-1, 1)), 23);
  EXPECT_EQ(moveDirection(V(1, 1)), 96);
  EXPECT_EQ(kickSector(V(1, 1)), 158);
  EXPECT_EQ(moveDirection(V(0, -1)), 0);
  EXPECT_EQ(strength(V(0, 1)), 255);
  EXPECT_EQ(strength(Normalized(V(-1, 1))), 255);
  EXPECT_EQ(strength(RawV(0, 32768)), 127);

  // Decoding rotates the up vector: direction 128 is up, direction 0 is down.
  auto decode = [](int64_t d, int64_t s) {
    // 105414144 is 411774 * 256, so direction 128 gives 205887 - 205887 = 0 and direction 0 gives
    // -pi.
    FP angle = FP::FromRaw(((d * 105414144) >> 16) - 205887);
    // 16711680 is 255 * 65536, so strength 255 decodes to exactly 65536, or 1.0.
    FP scale = FP::FromRaw((s << 32) / 16711680);
    FPVector2 up = Rotate(FPVector2::Up(), angle);
    return FPVector2{up.x * scale, up.y * scale};
  };
  EXPECT_EQ(decode(128, 255), V(0, 1));
  EXPECT_EQ(decode(0, 0), V(0, 0));
  EXPECT_EQ(decode(0, 255), V(0, -1));
}

}  // namespace
}  // namespace sim
