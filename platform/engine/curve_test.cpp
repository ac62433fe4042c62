/*
 * Tests curves and gradients with values that can be worked out by hand, and the loading of a
 * curve from JSON. Parsing and the check of key order are separate steps, so the curve test calls
 * OnLoaded itself after FromJson.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/curve.h"
#include "platform/engine/gradient.h"
#include "platform/engine/json_record.h"

namespace engine {
namespace {

TEST(CurveTest, HermiteBetweenKeysAndEndValuesOutside) {
  EXPECT_EQ(Curve{}.Evaluate(3), 0);
  Curve linear = Curve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(linear.Evaluate(9), 4);
  Curve ease = Curve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);  // 3t^2 - 2t^3
  // At the middle both tangent weights are 1/8 in size: 0.125 * 4 + (-0.125) * -4 = 1, though both
  // keys are 0.
  Curve bump{{{0, 0, 0, 4}, {1, 0, -4, 0}}};
  EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1);  // tangents 4 and -4 over a span of 1
  // The infinite tangent holds 1 through the whole segment; the change to 3 comes exactly at the
  // second key's time.
  Curve step{{{0, 1, 0, INFINITY}, {1, 3, 0, 0}}};
  EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1);
  EXPECT_FLOAT_EQ(step.Evaluate(1), 3);
}

TEST(CurveTest, LoadsFromContentAndRefusesKeysOutOfOrder) {
  // Members left out, such as the first key's tangents, keep their defaults.
  auto curve = FromJson<Curve>(R"({"keys": [{"time": 0, "value": 2}, {"time": 1, "value": 4, "inTangent": 2}]})");
  ASSERT_TRUE(curve.ok());
  EXPECT_TRUE(curve.value().OnLoaded().ok());
  EXPECT_FLOAT_EQ(curve.value().Evaluate(1), 4);
  auto backwards = FromJson<Curve>(R"({"keys": [{"time": 1}, {"time": 0}]})");
  // Keys out of order still parse; OnLoaded refuses them and names the later key of the pair,
  // index 1.
  ASSERT_TRUE(backwards.ok());
  EXPECT_NE(backwards.value().OnLoaded().error().message.find("keys[1].time"), std::string::npos);
}

TEST(GradientTest, BlendsOrHoldsWithTClamped) {
  Gradient g;
  g.colorKeys = {{Color::red(), 0}, {Color::blue(), 1}};
  // Colour and alpha have keys of their own. Alpha is 1 up to 0.5 and falls to 0 at 1, so 0.75
  // gives a half.
  g.alphaKeys = {{1, 0.5f}, {0, 1}};
  Color mid = g.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 1);
  EXPECT_FLOAT_EQ(g.Evaluate(0.75f).a, 0.5f);
  EXPECT_EQ(g.Evaluate(-2), Color::red());
  EXPECT_FLOAT_EQ(g.Evaluate(7).b, 1);
  EXPECT_FLOAT_EQ(g.Evaluate(7).a, 0);
  g.mode = GradientMode::Fixed;
  EXPECT_EQ(g.Evaluate(0.2f).b, 1);  // the next key's colour holds
  EXPECT_EQ(g.Evaluate(0).r, 1);
  EXPECT_EQ(Gradient{}.Evaluate(0.3f), Color::white());
}

}  // namespace
}  // namespace engine
