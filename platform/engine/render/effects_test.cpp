// Sprites, lines, trails and particles: the geometry they hand the camera.
#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/recording_device.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/trail_renderer.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

using testing::ExpectNear;

// Puts a camera at z = -10 looking along +z and calls a renderer's Collect directly, so the tests
// read the mesh a renderer builds without drawing a frame.
class EffectsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    // A null device installs the recorder, so these tests need no window or GL context.
    Graphics::SetDevice(nullptr);
    Object* eye = Object::Create("Eye");
    eye->SetPosition({0, 0, -10});
    camera_ = eye->AddComponent<Camera>();
  }
  void Steps(int n, float dt) {
    for (int i = 0; i < n; ++i) engine_.Step(dt);
  }
  std::vector<DrawItem> Items(Renderer& r) {
    std::vector<DrawItem> items;
    r.Collect(*camera_, items);
    return items;
  }
  Camera* camera_ = nullptr;
};

TEST_F(EffectsTest, ParticlesEmitByRateAndLiveOutTheirLifetime) {
  auto* ps = Object::Create("Sparks")->AddComponent<ParticleSystem>();
  // Systems play on awake, so this one is stopped and its particles cleared before the settings
  // under test are made.
  ps->Stop(true, true);
  ps->rateOverTime = 20;
  ps->startLifetime = 1;
  ps->duration = 0.5f;
  ps->looping = false;
  ps->Play();
  // 20 a second for 0.5 s makes 10 particles, and with a lifetime of 1 s none has died yet.
  Steps(5, 0.1f);  // half a second: the whole cycle
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_FALSE(ps->isPlaying()) << "a single cycle ends";
  EXPECT_TRUE(ps->IsAlive()) << "alive while particles live";

  Steps(3, 0.1f);
  EXPECT_EQ(ps->particleCount(), 10) << "nothing emitted after the cycle, nothing dead yet";
  ps->Play();  // a new cycle; the older particles live on
  EXPECT_TRUE(ps->isPlaying());
  // One step of the new cycle adds 20 * 0.1 = 2 to the 10 living ones. The oldest are about 0.9 s
  // old, just short of their end.
  Steps(1, 0.1f);
  EXPECT_EQ(ps->particleCount(), 12);
  // Two seconds cover the 0.4 s left of the cycle plus the 1 s lifetime of the last particle.
  Steps(20, 0.1f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());

  // Time scale 0 freezes the system; unscaled time does not.
  ps->Play();
  Steps(1, 0.1f);
  const int frozen = ps->particleCount();
  Time::SetTimeScale(0);
  // Half a second at normal speed would run past the rest of the cycle and emit more, so an equal
  // count shows that the system stood still.
  Steps(5, 0.1f);
  EXPECT_EQ(ps->particleCount(), frozen);
  ps->useUnscaledTime = true;
  Steps(1, 0.1f);
  EXPECT_GT(ps->particleCount(), frozen);
  // The time scale is global, not the fixture's, so it is put back.
  Time::SetTimeScale(1);
}

TEST_F(EffectsTest, PlayStopAndClearReachTheChildren) {
  Object* root = Object::Create("Hit");
  auto* parent = root->AddComponent<ParticleSystem>();
  auto* child = Object::Create("Dust", root)->AddComponent<ParticleSystem>();
  EXPECT_TRUE(parent->isPlaying() && child->isPlaying()) << "play on awake";
  parent->Stop();
  EXPECT_FALSE(child->isPlaying());
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying()) << "without children";
  // Emit works on a stopped system. The parent is then stopped and cleared without its children,
  // so these three are the effect's sole particles.
  child->Emit(3);
  parent->Stop(false);
  parent->Clear(false);
  EXPECT_TRUE(parent->IsAlive()) << "a child's particles keep the whole effect alive";
  EXPECT_FALSE(parent->IsAlive(false));
  parent->Stop(true, true);
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_FALSE(parent->IsAlive());
}

TEST_F(EffectsTest, ParticlesAreQuadsFacingTheCamera) {
  auto* ps = Object::Create("Sparks")->AddComponent<ParticleSystem>();
  ps->Stop(true, true);
  ps->startSize = 2;
  // Without speed the particles stay where they are emitted, so the first quad must lie in the
  // plane through the origin at right angles to the camera's forward.
  ps->startSpeed = 0;
  ps->Emit(2);
  camera_->object().SetPosition({10, 5, -10});
  camera_->object().LookAt(Vector3::zero());
  auto items = Items(*ps);
  ASSERT_EQ(items.size(), 1u);
  auto v = items[0].mesh->vertices();
  // Both particles share one mesh, with four corners each.
  ASSERT_EQ(v.size(), 8u);
  const Vector3 forward = camera_->object().forward();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Vector3::Dot(v[i] - Vector3::zero(), forward), 0, 1e-4f);
  // Corners 0 and 2 are opposite, so their distance is the diagonal of a square of side 2, about
  // 2.83.
  EXPECT_NEAR(Vector3::Distance(v[0], v[2]), 2 * std::sqrt(2.0f), 1e-4f) << "size 2 across";
}

TEST_F(EffectsTest, TrailsKeepPointsForTheirTimeAndOnlyWhileEmitting) {
  Object* ball = Object::Create("Ball");
  auto* trail = ball->AddComponent<TrailRenderer>();
  // The limit falls between two steps of 0.1 s, so rounding cannot decide whether a point
  // survives. Points aged 0 to 0.5 s remain, which makes six.
  trail->time = 0.55f;
  trail->style.startWidth = 1;
  trail->style.endWidth = 0;
  for (int i = 0; i < 10; ++i) {
    ball->SetPosition({static_cast<float>(i), 0, 0});
    engine_.Step(0.1f);
  }
  EXPECT_EQ(trail->positionCount(), 6) << "the points of the last 0.55 s";
  auto items = Items(*trail);
  ASSERT_EQ(items.size(), 1u);
  auto v = items[0].mesh->vertices();
  ASSERT_GE(v.size(), 4u);
  EXPECT_NEAR(Vector3::Distance(v[0], v[1]), 1, 1e-4f) << "full width at the object";
  EXPECT_LT(Vector3::Distance(v[v.size() - 2], v[v.size() - 1]), 0.25f) << "narrowing to the end";
  trail->emitting = false;
  ball->SetPosition({20, 0, 0});
  // The six points are now 0.3 to 0.8 s old, and those at 0.3, 0.4 and 0.5 s are still within the
  // limit.
  Steps(3, 0.1f);
  EXPECT_EQ(trail->positionCount(), 3) << "no new points, the old ones age out";
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectsTest, LinesFaceTheCameraWithTheirWidths) {
  auto* line = Object::Create("Aim")->AddComponent<LineRenderer>();
  const Vector3 points[3] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
  line->SetPositions(points);
  line->style.startWidth = 0.2f;
  line->style.endWidth = 0.6f;
  line->style.colorGradient.colorKeys = {{Color::red(), 0}, {Color::blue(), 1}};
  auto items = Items(*line);
  ASSERT_EQ(items.size(), 1u);
  const Mesh& m = *items[0].mesh;
  // Each of the three points gives two vertices, one on either side of the line. The two segments
  // take two triangles each, so 2 * 2 * 3 = 12 indices.
  ASSERT_EQ(m.vertexCount(), 6);
  EXPECT_EQ(m.triangles().size(), 12u);
  // The camera looks along +z, so the strip widens along y.
  EXPECT_NEAR(std::abs(m.vertices()[0].y - m.vertices()[1].y), 0.2f, 1e-5f);
  // Vertices 4 and 5 are the pair at the last point, where the end width and the gradient's last
  // key apply.
  EXPECT_NEAR(std::abs(m.vertices()[4].y - m.vertices()[5].y), 0.6f, 1e-5f);
  EXPECT_EQ(m.colors()[0], Color::red());
  EXPECT_EQ(m.colors()[5], Color::blue());
}

TEST_F(EffectsTest, SpritesSizeByPixelsPerUnitAndPivot) {
  auto* sprite = Object::Create("Icon")->AddComponent<SpriteRenderer>();
  sprite->texture = std::make_shared<Texture2D>(256, 128);
  // The rect takes the right half of the texture's width and half of its height, so u runs from
  // 128/256 = 0.5 to 1 and v from 0 to 64/128 = 0.5.
  sprite->rect = {128, 0, 128, 64};
  sprite->pixelsPerUnit = 64;
  sprite->pivot = {0, 0};
  auto items = Items(*sprite);
  ASSERT_EQ(items.size(), 1u);
  const Mesh& m = *items[0].mesh;
  ExpectNear(m.vertices()[0], {0, 0, 0}, 1e-6f, "pivot at the bottom-left");
  ExpectNear(m.vertices()[2], {2, 1, 0}, 1e-6f, "128 x 64 pixels at 64 a unit");
  EXPECT_EQ(m.uv()[0], (Vector2{0.5f, 0}));
  EXPECT_EQ(m.uv()[2], (Vector2{1, 0.5f}));
  EXPECT_EQ(items[0].material->mainTexture(), sprite->texture);
  EXPECT_EQ(sprite->sharedMaterial()->mainTexture(), sprite->texture) << "on the renderer's own copy";
  // The reference still points at the mesh from the first Collect, so a rebuild by the second
  // would show as a new version.
  const std::uint64_t version = m.version();
  Items(*sprite);
  EXPECT_EQ(m.version(), version) << "an unchanged sprite is not rebuilt";
}

}  // namespace
}  // namespace engine
