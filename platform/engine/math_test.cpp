/*
 * Pins the conventions and numeric behaviour of the maths types. The first tests tie facings,
 * yaws, signed angles and rolling to one handedness, using the named axis vectors as reference.
 * The others cover quaternions, vectors, angle helpers, smoothing, colour parsing, rectangles,
 * rays, planes, matrices and seeded random points. Most comparisons allow a small tolerance, and
 * exact ones are used where a result must land on a given value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

using testing::ExpectNear;

// A simulation facing of r radians shows as the view yaw -r.
float ViewYaw(float facing) { return Mathf::NormalizeAngle(-facing * Mathf::Rad2Deg); }

TEST(HandednessTest, FacingsYawsAndSignedAnglesAgree) {
  struct Row {
    float facing;
    float yaw;
  };
  // A facing of PI / 2 points along +z; its yaw of -90 is normalised to 270.
  for (Row row : {Row{0, 0}, Row{Mathf::PI / 2, 270}, Row{Mathf::PI, 180}, Row{-Mathf::PI / 2, 90}}) {
    std::string what = "facing " + std::to_string(row.facing);
    float yaw = ViewYaw(row.facing);
    EXPECT_NEAR(yaw, row.yaw, 1e-3f) << what;
    Vector3 facing{std::cos(row.facing), 0, std::sin(row.facing)};
    ExpectNear(Quaternion::Euler(0, yaw, 0) * Vector3::right(), facing, 1e-5f, what);
    // The kicking yaw, a signed angle from +x, is the same turn.
    float kick = Vector3::SignedAngle(Vector3::right(), facing, Vector3::up());
    // Compared through DeltaAngle because the two may differ by a full turn: a signed angle of -90
    // and a yaw of 270 are the same direction.
    EXPECT_NEAR(Mathf::DeltaAngle(kick, yaw), 0, 1e-3f) << what;
  }
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90);
  // A positive yaw turns +z toward +x.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), 1e-6f, "yaw 90");
}

TEST(HandednessTest, ARolledBallTurnsItsTopTowardItsTravel) {
  for (Vector3 travel : {Vector3{1, 0, 0}, Vector3{0, 0, 1}, Vector3{-0.6f, 0, 0.8f}}) {
    // For travel along +x the axis is -z, and 30 degrees about it leans the top toward +x.
    // Swapping the operands of the cross product would roll the ball backwards.
    Quaternion roll = Quaternion::AngleAxis(30, Vector3::Cross(travel, Vector3::down()));
    Vector3 top = roll * Vector3::up();
    // The expected lean is sin 30, or 0.5.
    EXPECT_GT(Vector3::Dot(top, travel), 0.45f);
    // The cross product with up points sideways, so the top must not drift out of the line of
    // travel.
    EXPECT_NEAR(Vector3::Dot(top, Vector3::Cross(travel, Vector3::up())), 0, 1e-6f);
  }
}

TEST(HandednessTest, TheGroundMarkerLiesFlatFaceUp) {
  // A quad's face looks at a camera in front of it: its front is -z.
  for (float angle : {0.0f, 45.0f, 200.0f}) {
    // The turns apply in the order z, x, y. The 180 about z leaves -z alone, the 90 about x lifts
    // it to +y, and the yaw then spins the marker in place whatever the angle.
    Quaternion marker = Quaternion::Euler(90, -angle, 180);
    ExpectNear(marker * Vector3::back(), Vector3::up(), 1e-5f, "angle " + std::to_string(angle));
  }
}

TEST(QuaternionTest, EulerReadsBackAndDegenerateInputsGiveTheIdentity) {
  ExpectNear(Quaternion::Euler(30, 45, 60).eulerAngles(), {30, 45, 60}, 1e-4f, "euler");
  ExpectNear(Quaternion::Euler(0, -30, 0).eulerAngles(), {0, 330, 0}, 1e-4f, "yaw -30");
  // z first, then x, then y.
  Quaternion composed = Quaternion::AngleAxis(45, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(60, Vector3::forward());
  // In the product the rightmost factor acts first, so the turn about forward comes before those
  // about right and up.
  ExpectNear(composed * Vector3{1, 2, 3}, Quaternion::Euler(30, 45, 60) * Vector3{1, 2, 3}, 1e-5f, "order");

  // An axis only 1e-6 long and a zero look direction define no rotation; both must give exactly
  // the identity.
  for (Quaternion q : {Quaternion::AngleAxis(90, {0, 0, 1e-6f}), Quaternion::LookRotation({})}) {
    EXPECT_EQ(q, Quaternion::identity());
  }
  Quaternion look = Quaternion::LookRotation({1, 0, 1});
  ExpectNear(look * Vector3::forward(), Vector3{1, 0, 1}.normalized(), 1e-6f, "look forward");
  ExpectNear(look * Vector3::up(), Vector3::up(), 1e-6f, "look up");
  // Looking along up leaves no sideways direction from the usual up vector, yet forward must still
  // land on the target.
  ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up(), 1e-6f, "look along up");

  Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 90, 0);
  // Halfway between yaws of 10 and 90 is 50, and the angle between them is 80.
  EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 50, 1e-3f);
  EXPECT_NEAR(Quaternion::Nlerp(a, b, 1).eulerAngles().y, 90, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, b), 80, 1e-3f);
}

TEST(VectorTest, NormalisingSlerpAndAngles) {
  // A length of 9e-6 is treated as zero, so the result is the zero vector and not a unit one.
  EXPECT_EQ((Vector3{0, 0, 9e-6f}.normalized()), Vector3{});
  ExpectNear(Vector3{0, 3, 4}.normalized(), {0, 0.6f, 0.8f}, 1e-6f, "normalized");
  ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward(), 0, "x cross y");
  // Direction and length are blended separately: halfway between lengths 2 and 4 is 3, pointing
  // midway between +x and +z.
  ExpectNear(Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f), Vector3{1, 0, 1}.normalized() * 3, 1e-5f, "slerp");
  // Opposite vectors have many possible midpoints, so only the unit length and the right angle to
  // x are checked.
  Vector3 half = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
  EXPECT_NEAR(half.magnitude(), 1, 1e-5f);
  EXPECT_NEAR(half.x, 0, 1e-5f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {0, 1}), 90);
}

TEST(MathfTest, AnglesAndSmoothDamp) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  // 540 wraps to 180, and the half turn keeps its positive sign.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180);
  EXPECT_FLOAT_EQ(Mathf::NormalizeAngle(-30), 330);

  float value = 0, velocity = 0, highest = 0;
  for (int step = 1; step <= 60; ++step) {
    // velocity is passed by reference and carries the motion from one call to the next, which is
    // why each later case sets it first.
    value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, 1.0f / 60);
    highest = std::max(highest, value);
    // Points early, midway and after one second pin the shape of the curve and not just where it
    // ends.
    if (step == 1) { EXPECT_NEAR(value, 0.05592f, 1e-5f); }
    if (step == 10) { EXPECT_NEAR(value, 3.04043f, 1e-4f); }
    if (step == 60) { EXPECT_NEAR(value, 9.90159f, 1e-4f); }
  }
  EXPECT_LE(highest, 10);
  // A long step lands on the target and stops there.
  velocity = 50;
  // Moving at 50 when only 0.1 away would carry the value far past the target; it must stop on 10
  // exactly and lose its speed.
  EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10, velocity, 0.3f, 1.0f), 10);
  EXPECT_EQ(velocity, 0);
  // The speed limit holds the change to max_speed * smooth_time per call's reach.
  velocity = 0;
  // With a smooth time of 0.5 and a limit of 2 the reach is 1, however far off the target of 100
  // is.
  EXPECT_LT(Mathf::SmoothDamp(0, 100, velocity, 0.5f, 2.0f, 1.0f / 60), 0.2f);
  // Angles go the short way round.
  velocity = 0;
  // From 350 to 10 the short way is +20, so the first step rises above 350 instead of falling
  // toward 10.
  float angle = Mathf::SmoothDampAngle(350, 10, velocity, 0.3f, 1.0f / 60);
  EXPECT_GT(angle, 350);
}

TEST(ColorTest, ParsesHtmlColours) {
  struct Row {
    const char* text;
    std::optional<Color32> expected;
  };
  // In the short form each digit is doubled, so "#F0F8" has the alpha 0x88, or 136. Five and nine
  // digits, a letter past f, an unknown name and empty text are all refused.
  const Row rows[] = {
      {"#f00", Color32{255, 0, 0, 255}},        {"#ff000080", Color32{255, 0, 0, 128}},
      {"orange", Color32{255, 165, 0, 255}},    {"#12345", std::nullopt},
      {"#F0F8", Color32{255, 0, 255, 136}},     {"#00ff00", Color32{0, 255, 0, 255}},
      {"#12g", std::nullopt},                   {"", std::nullopt},
      {"octarine", std::nullopt},               {"#123456789", std::nullopt},
  };
  for (const Row& row : rows) {
    auto parsed = Color::TryParseHtml(row.text);
    ASSERT_EQ(parsed.has_value(), row.expected.has_value()) << row.text;
    // Compared as 8-bit channels, which avoids float tolerances.
    if (parsed) { EXPECT_EQ(Color32(*parsed), *row.expected) << row.text; }
  }
}

TEST(GeometryTest, RectsRaysAndPlanes) {
  // Spans x from 1 to 5 and y from 2 to 4. The lower corner is inside, while a point with x at 5
  // is outside.
  Rect rect{1, 2, 4, 2};
  EXPECT_TRUE(rect.Contains({1, 2}));
  EXPECT_FALSE(rect.Contains({5, 3}));
  EXPECT_TRUE(rect.Overlaps({4.5f, 3.5f, 1, 1}));
  // Sharing only the edge at x = 5 does not count as an overlap.
  EXPECT_FALSE(rect.Overlaps({5, 2, 1, 1}));
  EXPECT_EQ(rect.center(), (Vector2{3, 3}));

  Plane ground(Vector3::up(), Vector3{0, 1, 0});
  Ray down({2, 5, 3}, {0, -2, 0});
  float enter = 0;
  ASSERT_TRUE(ground.Raycast(down, enter));
  // The distance is in world units, from y = 5 down to y = 1. The direction's length of 2 does not
  // halve it.
  EXPECT_FLOAT_EQ(enter, 4);
  ExpectNear(down.GetPoint(enter), {2, 1, 3}, 1e-6f, "hit");
  // A ray parallel to the plane and one pointing away from it both miss.
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
  EXPECT_TRUE(ground.GetSide({0, 2, 0}));
}

TEST(MatrixTest, ViewAndProjectionAreLeftHanded) {
  // A camera at the origin looking along +z sees +x on its right.
  Matrix4x4 view = Matrix4x4::LookAt({}, Vector3::forward(), Vector3::up());
  // At the origin, looking along +z, the view changes nothing, so x keeps its sign and depth stays
  // positive.
  ExpectNear(view.MultiplyPoint({1, 0, 5}), {1, 0, 5}, 1e-6f, "view");
  Matrix4x4 projection = Matrix4x4::Perspective(60, 1, 0.1f, 100);
  Vector3 ahead = projection.MultiplyPoint({0, 0, 10});
  // A point between the near and far planes must land strictly inside the depth range from -1 to
  // 1.
  EXPECT_GT(ahead.z, -1);
  EXPECT_LT(ahead.z, 1);
  EXPECT_GT(projection.MultiplyPoint({1, 0, 10}).x, 0);
  Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scale, then turn, then move: (0, 0, 1) becomes (0, 0, 2), the yaw of 90 takes it to (2, 0, 0),
  // and the offset gives (3, 2, 3).
  ExpectNear(trs.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3}, 1e-5f, "trs");
  ExpectNear(trs.inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1}, 1e-5f, "inverse");
}

TEST(RandomTest, SpherePointsRepeatForASeedAndStayInside) {
  Random::InitState(5);
  Vector3 first = Random::insideUnitSphere();
  for (int i = 0; i < 500; ++i) {
    EXPECT_LE(Random::insideUnitSphere().magnitude(), 1.0001f);
    EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1, 1e-5f);
  }
  // The loop has moved the generator on, so getting the first point again shows that the seed
  // restores the whole sequence start.
  Random::InitState(5);
  EXPECT_EQ(Random::insideUnitSphere(), first);
}

}  // namespace
}  // namespace engine
