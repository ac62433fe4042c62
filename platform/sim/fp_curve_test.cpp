/*
 * Checks curve evaluation by exact equality on fixed-point values, with no tolerance. Curves are
 * mostly built through a helper that appends keys one by one, so Add's ordering rule is exercised
 * before Evaluate runs. The cases go from an empty curve, through times outside the keys and
 * inside a segment, to steps at equal times and refused keys. Each key reads time, value,
 * in-tangent, out-tangent.
 */
#include "platform/sim/fp_curve.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

// A refused key fails the calling test without stopping it, and the returned curve then lacks that
// key.
FPCurve Curve(std::initializer_list<FPCurveKey> keys) {
  FPCurve c;
  for (const FPCurveKey& k : keys) EXPECT_TRUE(c.Add(k));
  return c;
}

TEST(FPCurve, EmptyGivesZero) {
  FPCurve c;
  EXPECT_EQ(c.Evaluate(fp::Zero), fp::Zero);
  EXPECT_EQ(c.Evaluate(FP::FromInt(-3)), fp::Zero);
}

TEST(FPCurve, HoldsTheEndValuesOutsideItsKeys) {
  FPCurve c = Curve({{FP::FromInt(1), FP::FromInt(10), fp::Zero, fp::One},
                     {FP::FromInt(3), FP::FromInt(20), fp::One, fp::Zero}});
  EXPECT_EQ(c.Evaluate(fp::Zero), FP::FromInt(10));
  EXPECT_EQ(c.Evaluate(FP::FromInt(1)), FP::FromInt(10));
  EXPECT_EQ(c.Evaluate(FP::FromInt(3)), FP::FromInt(20));
  EXPECT_EQ(c.Evaluate(FP::FromInt(99)), FP::FromInt(20));
  // With one key, first and last are the same, so the two end checks answer every time and the
  // tangents play no part.
  FPCurve single = Curve({{fp::One, FP::FromInt(7), fp::One, fp::One}});
  EXPECT_EQ(single.Evaluate(fp::Zero), FP::FromInt(7));
  EXPECT_EQ(single.Evaluate(FP::FromInt(5)), FP::FromInt(7));
}

TEST(FPCurve, HermiteInsideTheKeys) {
  // Flat tangents: the smooth step 3s^2 - 2s^3.
  FPCurve ease = Curve({{fp::Zero, fp::Zero, fp::Zero, fp::Zero}, {fp::One, fp::One, fp::Zero, fp::Zero}});
  EXPECT_EQ(ease.Evaluate(fp::Half), fp::Half);
  // s = 0.25 gives s^2 raw 4096 and s^3 raw 1024, so 3 * 4096 - 2 * 1024 = 10240.
  EXPECT_EQ(ease.Evaluate(0.25_fp).raw, 10240);  // 0.15625
  EXPECT_EQ(ease.Evaluate(0.75_fp).raw, 55296);  // 0.84375
  // Tangents equal to the slope give the straight line, over a segment of length 2.
  FPCurve line = Curve({{fp::Zero, fp::Zero, FP::FromInt(5), FP::FromInt(5)},
                        {FP::FromInt(2), FP::FromInt(10), FP::FromInt(5), FP::FromInt(5)}});
  // Here s = 0.25 and dt = 2. Tangents must be scaled by dt: without that the result would be
  // 2.03125.
  EXPECT_EQ(line.Evaluate(fp::Half), 2.5_fp);
  EXPECT_EQ(line.Evaluate(1.5_fp), 7.5_fp);
  // The middle key of three picks the second segment; its in-tangent shapes it.
  FPCurve three = Curve({{fp::Zero, fp::Zero, fp::Zero, fp::Zero},
                         {fp::One, fp::One, fp::Zero, fp::Zero},
                         {FP::FromInt(2), fp::Zero, FP::FromInt(-4), fp::Zero}});
  EXPECT_EQ(three.Evaluate(fp::One), fp::One);
  // s = 0.5: h00 * 1 + h11 * (1 * -4) = 0.5 + (-0.125 * -4) = 1.
  EXPECT_EQ(three.Evaluate(1.5_fp), fp::One);
}

TEST(FPCurve, StepsAtEqualTimesAndRefusesBadKeys) {
  FPCurve step = Curve({{fp::Zero, fp::Zero, fp::Zero, fp::Zero},
                        {fp::One, fp::Zero, fp::Zero, fp::Zero},
                        {fp::One, FP::FromInt(5), fp::Zero, fp::Zero},
                        {FP::FromInt(2), FP::FromInt(5), fp::Zero, fp::Zero}});
  EXPECT_EQ(step.Evaluate(0.99_fp), fp::Zero);
  // The search passes both keys at time 1, so the later one starts the segment and the zero-length
  // segment is never divided by.
  EXPECT_EQ(step.Evaluate(fp::One), FP::FromInt(5));

  FPCurve c;
  EXPECT_TRUE(c.Add({fp::One, fp::Zero, fp::Zero, fp::Zero}));
  EXPECT_FALSE(c.Add({fp::Zero, fp::Zero, fp::Zero, fp::Zero})) << "before the last key";
  for (int i = 1; i < FPCurve::kMaxKeys; ++i) EXPECT_TRUE(c.Add({FP::FromInt(1 + i), fp::Zero, fp::Zero, fp::Zero}));
  // Time 100 lies after the last key, so only the full array can refuse it.
  EXPECT_FALSE(c.Add({FP::FromInt(100), fp::Zero, fp::Zero, fp::Zero})) << "full";
  EXPECT_EQ(c.count, FPCurve::kMaxKeys);
}

}  // namespace
}  // namespace sim
