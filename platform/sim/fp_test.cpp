#include "platform/sim/fp.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(FPLiteral, TruncatesExactly) {
  EXPECT_EQ((0.2_fp).raw, 13107);
  EXPECT_EQ((0.01_fp).raw, 655);
  EXPECT_EQ((1.01_fp).raw, 66191);
  EXPECT_EQ((1_fp).raw, 65536);
  EXPECT_EQ((-0.2_fp).raw, -13107);
}

TEST(FPArithmetic, MultiplyFloorsDivideTruncates) {
  EXPECT_EQ((FP::FromRaw(-1) * fp::Half).raw, -1);
  EXPECT_EQ((FP::FromRaw(1) * fp::Half).raw, 0);
  EXPECT_EQ((FP::FromRaw(-1) / FP::FromInt(2)).raw, 0);
  EXPECT_EQ((FP::FromInt(-7) / FP::FromInt(2)).raw, -229376);
  EXPECT_EQ((fp::One / fp::Zero).raw, 0);
  EXPECT_EQ((fp::One % fp::Zero).raw, 0);
  EXPECT_EQ(fp::Abs(fp::MinValue), fp::MaxValue);
}

}  // namespace
}  // namespace sim
