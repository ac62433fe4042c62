// `turfstorm screenshot` for real: the picture is checked by its pixels.
// Skipped when no OpenGL context can be made, unless $TURFSTORM_REQUIRE_GL
// is set (scripts/test under xvfb-run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/demo-stage/demo_stage.h"
#include "platform/engine/color.h"
#include "platform/engine/render/texture_2d.h"

namespace demo {
namespace {

using engine::Color;

std::string RunCommand(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
  int rc = pipe ? pclose(pipe) : -1;
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return output;
}

// Whether the pixel is the colour under some light: p = k c for k in
// [0.3, 1.3], within a small distance.
bool NearShaded(Color p, Color c) {
  float cc = c.r * c.r + c.g * c.g + c.b * c.b;
  float k = (p.r * c.r + p.g * c.g + p.b * c.b) / cc;
  if (k < 0.3f || k > 1.3f) return false;
  float dr = p.r - k * c.r, dg = p.g - k * c.g, db = p.b - k * c.b;
  return std::sqrt(dr * dr + dg * dg + db * db) < 0.08f;
}

TEST(ScreenshotTest, TheDemoStageShowsBothTeamsOnThePitch) {
  const std::string out = std::string(TURFSTORM_BINARY_DIR) + "/screens/match.png";
  std::remove(out.c_str());
  int status = 0;
  std::string log = RunCommand(std::string(TURFSTORM_BINARY) + " screenshot --out " + out, &status);
  if (status != 0 && log.find("no OpenGL 3.3 core context") != std::string::npos && !std::getenv("TURFSTORM_REQUIRE_GL"))
    GTEST_SKIP() << log;
  ASSERT_EQ(status, 0) << log;

  std::ifstream file(out, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  engine::Texture2D shot(1, 1);
  ASSERT_TRUE(shot.LoadImage(bytes));
  ASSERT_EQ(shot.width(), 1280);
  ASSERT_EQ(shot.height(), 720);

  const Color red = *Color::TryParseHtml("#e0322b"), blue = *Color::TryParseHtml("#2a5fe0");
  const Color grass = *Color::TryParseHtml("#3f8f3a");
  long near_red = 0, near_blue = 0;
  bool uniform = true;
  const engine::Color32 first = shot.GetPixel(0, 0);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      engine::Color32 p = shot.GetPixel(x, y);
      uniform = uniform && p == first;
      near_red += NearShaded(p, red);
      near_blue += NearShaded(p, blue);
    }
  const long total = 1280L * 720;
  EXPECT_FALSE(uniform);
  EXPECT_GE(near_red * 200, total) << near_red << " pixels near red";
  EXPECT_GE(near_blue * 200, total) << near_blue << " pixels near blue";
  EXPECT_TRUE(NearShaded(shot.GetPixel(640, 360), grass)) << "the centre is pitch green";

  // The score line, centred at the top: white glyph pixels, and the dark
  // background between them.
  long white = 0, dark = 0;
  for (int row = kScoreTop; row < kScoreTop + kScoreSize; ++row)
    for (int x = 440; x < 840; ++x) {
      engine::Color32 p = shot.GetPixel(x, shot.height() - 1 - row);  // rows run bottom first
      white += p.r > 200 && p.g > 200 && p.b > 200;
      dark += p.r < 60 && p.g < 60 && p.b < 60;
    }
  EXPECT_GT(white, 1500) << "text pixels in the score's rect";
  EXPECT_GT(dark, 4000) << "and the background between the letters";
}

}  // namespace
}  // namespace demo
