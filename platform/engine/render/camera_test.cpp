/*
 * Checks the camera's mapping between world, viewport and screen points against values worked out
 * by hand, then the pick of the main camera and the culling mask. The fixture fixes the screen at
 * 1920 x 1080, so expected pixels and the 16:9 aspect are known, and builds cameras that look at
 * the origin.
 */
#include "platform/engine/render/camera.h"

#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

using testing::ExpectNear;

class CameraTest : public testing::EngineTest {
 protected:
  void SetUp() override { Graphics::SetScreenSize(1920, 1080); }
  // The screen size is static state in Graphics and would otherwise outlive the test.
  void TearDown() override { Graphics::SetScreenSize(1280, 720); }

  Camera* Make(Vector3 at, bool ortho = false) {
    Object* o = Object::Create("Camera");
    o->SetPosition(at);
    o->LookAt(Vector3::zero());
    auto* c = o->AddComponent<Camera>();
    c->orthographic = ortho;
    c->fieldOfView = 60;
    return c;
  }
};

TEST_F(CameraTest, PerspectiveProjectionsAndFrustum) {
  Camera* cam = Make({0, 10, -10});
  // The origin lies on the camera's forward, so its depth is the whole distance: sqrt(10² + 10²),
  // about 14.14.
  ExpectNear(cam->WorldToScreenPoint(Vector3::zero()), {960, 540, std::sqrt(200.0f)}, 1e-3f, "the origin at the centre");
  Vector3 right = cam->WorldToScreenPoint({3, 0, 0});
  EXPECT_GT(right.x, 960) << "+x world in the right half";
  EXPECT_NEAR(right.y, 540, 1e-3f);
  // This point is on the line of sight extended backwards, as far behind the camera as the origin
  // is ahead.
  Vector3 behind = cam->WorldToScreenPoint({0, 20, -20});
  EXPECT_LT(behind.z, 0) << "a point behind has negative depth";
  Vector3 vp = cam->WorldToViewportPoint(Vector3::zero());
  ExpectNear(vp, {0.5f, 0.5f, std::sqrt(200.0f)}, 1e-5f, "viewport centre");

  auto corners = cam->CalculateFrustumCorners({0, 0, 1, 1}, 100);
  // Half the height at distance 100 is 100 * tan(30°) = 57.735; times 16/9 gives half the width,
  // 102.64.
  const Vector3 expected[4] = {{-102.64f, -57.735f, 100}, {-102.64f, 57.735f, 100}, {102.64f, 57.735f, 100}, {102.64f, -57.735f, 100}};
  for (int i = 0; i < 4; ++i) ExpectNear(corners[i], expected[i], 0.01f, "corner " + std::to_string(i));
  auto world = cam->FrustumCornersWorld(100);
  for (int i = 0; i < 4; ++i)
    ExpectNear(cam->WorldToViewportPoint(world[i]), {i >= 2 ? 1.0f : 0.0f, i == 1 || i == 2 ? 1.0f : 0.0f, 100}, 1e-3f,
               "world corner " + std::to_string(i));

  Ray ray = cam->ScreenPointToRay({960, 540, 0});
  ExpectNear(ray.direction, Vector3{0, -1, 1}.normalized(), 1e-5f, "the centre ray looks at the origin");
  ExpectNear(cam->ScreenToWorldPoint({960, 540, std::sqrt(200.0f)}), Vector3::zero(), 1e-3f, "screen back to world");
}

TEST_F(CameraTest, OrthographicRoundTripsThroughTheViewport) {
  Camera* cam = Make({0, 50, 0}, true);
  // Straight down is parallel to world up, which leaves LookAt no clear roll; a pitch of 90
  // degrees fixes the view's up as +z.
  cam->object().SetRotation(Quaternion::Euler({90, 0, 0}));
  cam->orthographicSize = 35;
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{30, 0, -20}, Vector3{-60, 0, 35}}) {
    Vector3 v = cam->WorldToViewportPoint(p);
    EXPECT_NEAR(v.z, 50, 1e-3f);
    ExpectNear(cam->ViewportToWorldPoint(v), p, 1e-3f, "round trip");
  }
  EXPECT_NEAR(cam->WorldToViewportPoint({0, 0, 35}).y, 1.0f, 1e-5f) << "+z (ahead on the ground) is the top edge";
}

TEST_F(CameraTest, MainAndCullingMask) {
  Camera* a = Make({0, 0, -1});
  Camera* b = Make({0, 0, -2});
  EXPECT_EQ(Camera::main(), nullptr);
  // The first camera created would win, so disabling it must hand the role to the second.
  a->isMain = b->isMain = true;
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->ShowLayer(9, false);
  EXPECT_FALSE(b->DrawsLayer(9));
  EXPECT_TRUE(b->DrawsLayer(8));
  ::testing::internal::CaptureStderr();
  b->ShowLayer(32, false);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("outside 0-31"), std::string::npos);
  // Bit 9 is the one bit cleared: the refused layer 32 left the mask as it was.
  EXPECT_EQ(b->cullingMask, ~(1u << 9));
}

}  // namespace
}  // namespace engine
