/*
 * Checks decimal text against raw fixed-point values in both directions. A table pins parsed
 * results, two lists pin which error a refused text gets, and the last test formats values and
 * parses them back. That round trip ties the two functions together: the text may be short, but it
 * must restore the same raw value.
 */
#include "platform/sim/fp_decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/sim/frame_random.h"

namespace sim {
namespace {

struct DecimalCase {
  const char* text;
  int64_t raw;
};

// Truncation acts on the magnitude before the sign is applied: 0.2 * 65536 = 13107.2 gives 13107,
// and "-0.2" gives -13107, where flooring would give -13108.
TEST(DecimalTest, ParsesByTruncationTowardZero) {
  const DecimalCase cases[] = {
      {"0", 0},
      {"-0", 0},
      {"1", 65536},
      {"-3", -196608},
      {"300", 19660800},
      {"0.2", 13107},
      {"-0.2", -13107},
      {"0.25", 16384},
      {"0.01", 655},
      {"1.01", 66191},
      {"-1.01", -66191},
      {"12.375", 811008},
      // Every digit counts: one raw unit above 1 is exactly 1.0000152587890625.
      {"1.0000152587890625", 65537},
      {"1.0000152587890624", 65536},
      {"0.99999999999999999999999999", 65535},
      {"0.0000152587890625", 1},
      {"0.0000152587890624", 0},
      {"-0.0000152587890624", 0},
      {"0.000001", 0},
      // Exponents shift the point exactly.
      {"2e2", 13107200},
      {"2E+2", 13107200},
      {"25e-1", 163840},
      {"2.5e-1", 16384},
      {"0.002e2", 13107},
      {"1e-30", 0},
      {"0e999999999", 0},
      // The largest whole part, and the largest raw value.
      {"140737488355327", 140737488355327LL << 16},
      {"140737488355327.99999", std::numeric_limits<int64_t>::max()},
      {"-140737488355327.99999", -std::numeric_limits<int64_t>::max()},
  };
  for (const DecimalCase& c : cases) {
    const DecimalResult r = ParseDecimal(c.text);
    // A refused text also carries raw 0, so the cases expecting 0 need this check to tell success
    // from failure.
    EXPECT_TRUE(r.ok()) << c.text;
    EXPECT_EQ(r.value.raw, c.raw) << c.text;
  }
}

TEST(DecimalTest, RefusesMalformedAndOversizedTexts) {
  const char* malformed[] = {"",   "-",   "+1", ".5",  "1.",   "01",  "1e",   "1e+", "--1", "1.2.3",
                             "1,5", " 1", "1 ", "abc", "0x10", "1e2.5", "NaN", "inf", "1_000"};
  for (const char* text : malformed) {
    EXPECT_EQ(ParseDecimal(text).error, DecimalError::kMalformed) << text;
  }
  // 2^47 has 15 digits and fails the whole-part limit of 2^47 - 1; "1e15" has 16 and is refused
  // earlier, by its point position.
  const char* tooLarge[] = {"140737488355328", "-140737488355328", "1e15", "99999999999999999999", "1e999999999"};
  for (const char* text : tooLarge) {
    EXPECT_EQ(ParseDecimal(text).error, DecimalError::kOutOfRange) << text;
  }
}

TEST(DecimalTest, FormatsTheShortestTextThatReadsBack) {
  EXPECT_EQ(FormatDecimal(FP::FromRaw(13107)), "0.2");
  EXPECT_EQ(FormatDecimal(FP::FromRaw(-13107)), "-0.2");
  // The fraction is one raw unit. Four digits fail, since 0.0001 is already 6 units; with five,
  // 0.00002 is 1.31 units and truncates to 1.
  EXPECT_EQ(FormatDecimal(FP::FromRaw(65537)), "1.00002");
  EXPECT_EQ(FormatDecimal(FP::FromInt(-40)), "-40");
  EXPECT_EQ(FormatDecimal(FP::FromRaw(1)), "0.00002");
  EXPECT_EQ(FormatDecimal(FP::FromRaw(std::numeric_limits<int64_t>::min())), "-140737488355328");

  FrameRandom random = FrameRandom::FromSeed(7);
  for (int i = 0; i < 20000; ++i) {
    // The shift of 0 to 47 bits varies the magnitude, from the full raw range down to values
    // between -1 and 1.
    const int64_t raw = static_cast<int64_t>(uint64_t{random.NextU32()} << 32 | random.NextU32()) >> (i % 48);
    // The most negative raw value formats, but ParseDecimal refuses its magnitude, 2^47, so it is
    // moved up by one.
    const FP value = FP::FromRaw(raw == std::numeric_limits<int64_t>::min() ? raw + 1 : raw);
    const DecimalResult back = ParseDecimal(FormatDecimal(value));
    // ASSERT stops at the first bad value, so one fault does not print thousands of failures.
    ASSERT_TRUE(back.ok()) << FormatDecimal(value);
    ASSERT_EQ(back.value.raw, value.raw) << FormatDecimal(value);
  }
}

}  // namespace
}  // namespace sim
