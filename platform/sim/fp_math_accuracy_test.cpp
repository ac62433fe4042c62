// Checks the committed tables and FPMath against the C library's trigonometry.
// This is the one file of the simulation folders allowed to use floating
// point: it runs only as a test and never inside a match.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sim/fp_math.h"
#include "platform/sim/fp_math_tables.h"

namespace sim {
namespace {

int64_t Nearest(double v) { return std::llround(v * 65536.0); }
double Radians(int64_t raw) { return static_cast<double>(raw) / 65536.0; }

TEST(FPMathAccuracy, TablesMatchTheirDefinition) {
  const double step = 1.0 / detail::kTrigTableSteps;
  const double scale = 1 << detail::kTrigTableBits;
  for (int i = 0; i < detail::kTrigTableEntries; ++i) {
    EXPECT_LE(std::abs(detail::kSineTable[i] - std::sin(i * step * M_PI / 2) * scale), 0.5 + 1e-6) << i;
    EXPECT_LE(std::abs(detail::kAtanTable[i] - std::atan(i * step) * scale), 0.5 + 1e-6) << i;
  }
}

// The committed table source is exactly what the kept generator prints.
TEST(FPMathAccuracy, TablesAreWhatTheGeneratorWrites) {
  const std::string root = TURFSTORM_SOURCE_DIR;
  std::FILE* pipe = popen(("python3 " + root + "/scripts/gen_trig_table.py 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string generated;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) generated.append(buffer, n);
  int status = pclose(pipe);
  if (status != 0 && generated.empty()) GTEST_SKIP() << "python3 is not available";
  std::ifstream in(root + "/platform/sim/fp_math_tables.cpp", std::ios::binary);
  std::stringstream committed;
  committed << in.rdbuf();
  EXPECT_EQ(generated, committed.str()) << "run: python3 scripts/gen_trig_table.py > platform/sim/fp_math_tables.cpp";
}

// Every raw angle of the circle, both signs: within one raw unit of the true
// value rounded to nearest.
TEST(FPMathAccuracy, SinAndCosOverTheWholeCircle) {
  int worstSin = 0;
  int worstCos = 0;
  for (int64_t a = -411774; a <= 411774; ++a) {
    int64_t s = FPMath::Sin(FP::FromRaw(a)).raw - Nearest(std::sin(Radians(a)));
    int64_t c = FPMath::Cos(FP::FromRaw(a)).raw - Nearest(std::cos(Radians(a)));
    worstSin = std::max(worstSin, static_cast<int>(std::abs(s)));
    worstCos = std::max(worstCos, static_cast<int>(std::abs(c)));
    if (std::abs(s) > 1 || std::abs(c) > 1) {
      ADD_FAILURE() << "angle " << a << ": sin off by " << s << ", cos off by " << c;
      return;
    }
  }
  EXPECT_LE(worstSin, 1);
  EXPECT_LE(worstCos, 1);
}

TEST(FPMathAccuracy, TanAwayFromThePoles) {
  for (int64_t a = -95000; a <= 95000; a += 7) {
    double t = std::tan(Radians(a)) * 65536.0;
    // Relative to the slope of tan, which grows towards the poles.
    double slope = 1.0 + std::tan(Radians(a)) * std::tan(Radians(a));
    EXPECT_LE(std::abs(FPMath::Tan(FP::FromRaw(a)).raw - t), 2.0 * slope + 1.0) << a;
  }
}

// Points all around the origin at many radii, and a dense grid near it where
// the ratios are coarse.
TEST(FPMathAccuracy, Atan2AllAroundTheCircle) {
  auto check = [](int64_t y, int64_t x) {
    if (x == 0 && y == 0) return true;
    int64_t got = FPMath::Atan2(FP::FromRaw(y), FP::FromRaw(x)).raw;
    int64_t want = Nearest(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    if (std::abs(got - want) <= 1) return true;
    ADD_FAILURE() << "atan2(" << y << ", " << x << ") = " << got << ", true " << want;
    return false;
  };
  for (double radius : {1.0, 3.0, 100.0, 65536.0, 1e7, 4e12, 9e18}) {
    for (int i = 0; i < 20000; ++i) {
      double t = (i / 20000.0) * 2 * M_PI - M_PI;
      auto y = static_cast<int64_t>(std::sin(t) * radius);
      auto x = static_cast<int64_t>(std::cos(t) * radius);
      if (!check(y, x)) return;
    }
  }
  for (int64_t y = -64; y <= 64; ++y) {
    for (int64_t x = -64; x <= 64; ++x) {
      if (!check(y, x)) return;
    }
  }
}

}  // namespace
}  // namespace sim
