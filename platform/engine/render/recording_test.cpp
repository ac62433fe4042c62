// One frame of a small stage through the recording device: what each pass
// targets, clears and draws.
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/immediate.h"
#include "platform/engine/render/layers.h"
#include "platform/engine/render/mesh_builders.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/recording_device.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

// Renders a two-body, two-camera stage and checks the frame the recording device kept. Each test
// starts from the stage that SetUp builds: a main camera on the screen, an orthographic minimap
// camera into its own 256 x 128 texture, and a red and a blue body on different layers. A test
// typically changes a setting, calls Frame to run the pipeline and reads passes, draws and upload
// counts from the result. Immediate quads are read from the unfinished frame instead, as that test
// ends none.
class RecordingTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    Graphics::SetDevice(nullptr);
    Graphics::SetScreenSize(1920, 1080);
    RenderPipeline::SetRenderScale(1);
    shared_ = std::make_shared<Material>("Lit/Directional");
    shared_->SetColor(Color::white());
    Object* main = Object::Create("MainCamera");
    main->SetPosition({0, 10, -10});
    main->LookAt(Vector3::zero());
    camera_ = main->AddComponent<Camera>();
    camera_->isMain = true;
    Object* mini = Object::Create("MinimapCamera");
    mini->SetPosition({0, 50, 0});
    mini->SetRotation(Quaternion::Euler({90, 0, 0}));
    minimap_ = mini->AddComponent<Camera>();
    // The lower depth makes the minimap the first pass of a frame, ahead of the main camera.
    minimap_->depth = -1;
    minimap_->orthographic = true;
    minimap_->targetTexture = std::make_shared<RenderTexture>(256, 128);
    red_ = Body("Red", "TeamRed");
    blue_ = Body("Blue", "TeamBlue");
  }
  // Render scale and screen size outlive a test, so both are set again for whatever runs next.
  void TearDown() override {
    RenderPipeline::SetRenderScale(1);
    Graphics::SetScreenSize(1280, 720);
  }

  // Each body gets a box mesh of its own but the one shared material, which the upload and private
  // copy tests depend on.
  Object* Body(const char* name, const char* layer) {
    Object* o = Object::Create(name);
    o->SetLayer(Layers::NameToLayer(layer));
    o->AddComponent<MeshFilter>()->mesh = MeshBuilders::Box({1, 2, 1});
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(shared_);
    return o;
  }
  // The reference is to the device's last-frame slot, so the next call replaces what an earlier
  // result shows.
  const RecordedFrame& Frame() {
    RenderPipeline::RenderFrame();
    return Graphics::recorder()->lastFrame();
  }

  std::shared_ptr<Material> shared_;
  Camera* camera_ = nullptr;
  Camera* minimap_ = nullptr;
  Object* red_ = nullptr;
  Object* blue_ = nullptr;
};

TEST_F(RecordingTest, CamerasDrawByDepthIntoTheirTargetsAndCullByLayer) {
  ASSERT_GE(Layers::NameToLayer("TeamBlue"), 0);
  EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(Layers::GetMask({"NoSuchLayer"}), 0u);
  EXPECT_EQ(Layers::LayerToName(Layers::NameToLayer("UI")), "UI");
  camera_->ShowLayer(Layers::NameToLayer("TeamBlue"), false);
  const RecordedFrame& f = Frame();
  ASSERT_GE(f.passes.size(), 2u);
  EXPECT_EQ(f.passes[0].label, "MinimapCamera");
  EXPECT_EQ(f.passes[0].target, minimap_->targetTexture->id());
  EXPECT_EQ(f.passes[0].targetWidth, 256);
  EXPECT_EQ(f.passes[0].draws.size(), 2u) << "the minimap sees both teams";
  ASSERT_EQ(f.passes[0].clears.size(), 1u);
  EXPECT_TRUE(f.passes[0].clears[0].color && f.passes[0].clears[0].depth);
  const RecordedPass* main = f.Find("MainCamera");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->target, 0u);
  ASSERT_EQ(main->draws.size(), 1u) << "TeamBlue is culled";
  EXPECT_EQ(main->draws[0].object, "Red");
  EXPECT_EQ(main->draws[0].layer, Layers::NameToLayer("TeamRed"));
  EXPECT_EQ(main->draws[0].shader, "Lit/Directional");
  // Six faces of two triangles with three corners each: 6 * 2 * 3 = 36.
  EXPECT_EQ(main->draws[0].indexCount, 36);
  EXPECT_EQ(main->draws[0].model.MultiplyPoint3x4({}), red_->position());
}

TEST_F(RecordingTest, RenderScaleSizesTheSceneTargetButNotTheInterface) {
  RenderPipeline::SetRenderScale(0.8f);
  bool overlay_ran = false;
  int id = RenderPipeline::AddOverlay([&](const OverlayTarget& t) {
    overlay_ran = true;
    EXPECT_EQ(t.width, 1920);
    EXPECT_EQ(t.height, 1080);
  });
  const RecordedFrame& f = Frame();
  // Removed before the first assertion that can leave the test, since the hook holds a reference
  // to the local overlay_ran.
  RenderPipeline::RemoveHook(id);
  EXPECT_TRUE(overlay_ran);
  const RecordedPass* main = f.Find("MainCamera");
  ASSERT_NE(main, nullptr);
  // 1920 * 0.8 = 1536 and 1080 * 0.8 = 864.
  EXPECT_EQ(main->targetWidth, 1536);
  EXPECT_EQ(main->targetHeight, 864);
  EXPECT_EQ(main->viewport, (PixelRect{0, 0, 1536, 864}));
  const RecordedPass* blit = f.Find("blit");
  ASSERT_NE(blit, nullptr);
  EXPECT_EQ(blit->target, 0u);
  EXPECT_EQ(blit->blit->sourceWidth, 1536);
  const RecordedPass* overlay = f.Find("overlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->viewport, (PixelRect{0, 0, 1920, 1080}));
  EXPECT_GT(overlay - &f.passes[0], blit - &f.passes[0]) << "the interface comes after the scene";
  // Screen points stay in screen pixels.
  EXPECT_NEAR(camera_->WorldToScreenPoint({}).x, 960, 1e-3f);

  // Both requests lie outside the range 0.1 to 2: 0.01 is raised to 0.1 and 5 is cut to 2.
  for (float asked : {0.01f, 5.0f}) {
    RenderPipeline::SetRenderScale(asked);
    EXPECT_EQ(RenderPipeline::renderScale(), asked < 1 ? 0.1f : 2.0f);
  }
  EXPECT_TRUE(RenderPipeline::HasSettingsAsset());
}

TEST_F(RecordingTest, ImmediateQuadsIntoARenderTexture) {
  RenderTexture atlas(64, 384, 0);
  Material draw("Unlit/Texture");
  RenderTexture::SetActive(&atlas);
  Graphics::ClearRenderTarget(false, true, Color::clear());
  Immediate::Begin(draw, 0);
  Immediate::LoadOrtho();
  // Each quad fills one of six equal rows from the bottom, with alpha 0.5, 0.75 and 1.
  for (int i = 0; i < 3; ++i) {
    float y0 = i / 6.0f, y1 = (i + 1) / 6.0f;
    Immediate::Quad({Vector3{0, y0, 0}, Vector3{0, y1, 0}, Vector3{1, y1, 0}, Vector3{1, y0, 0}}, kQuadUVs,
                    Color{1, 1, 1, 0.5f + i * 0.25f});
  }
  Immediate::End();
  RenderTexture::SetActive(nullptr);
  // No frame has ended here, so the commands are still in the current one.
  const RecordedFrame& f = Graphics::recorder()->current();
  ASSERT_EQ(f.passes.size(), 1u);
  const RecordedPass& p = f.passes[0];
  EXPECT_EQ(p.target, atlas.id());
  ASSERT_EQ(p.clears.size(), 1u);
  EXPECT_TRUE(p.clears[0].color);
  EXPECT_FALSE(p.clears[0].depth) << "colour only";
  ASSERT_EQ(p.quads.size(), 1u);
  ASSERT_EQ(p.quads[0].quadCount(), 3);
  // Four vertices per quad: index 5 is the second corner of quad 1, whose top is 2/6; index 6 is
  // its top-right corner; index 8 opens quad 2, with alpha 0.5 + 2 * 0.25 = 1.
  EXPECT_EQ(p.quads[0].vertices[5].position.y, 2 / 6.0f);
  EXPECT_EQ(p.quads[0].vertices[6].uv.x, 1.0f);
  EXPECT_EQ(p.quads[0].vertices[8].color.a, 1.0f);
  EXPECT_EQ(p.quads[0].projection.MultiplyPoint({1, 1, 0}), (Vector3{1, 1, 0})) << "(1, 1) is the top-right";
  EXPECT_EQ(p.quads[0].projection.MultiplyPoint({0, 0, 0}), (Vector3{-1, -1, 0}));
}

TEST_F(RecordingTest, RenderTextureSizesBelowOneBecomeOne) {
  LogCapture log;
  RenderTexture thin(0, 5);
  EXPECT_EQ(thin.width(), 1);
  EXPECT_EQ(thin.height(), 5);
  // Only the height is out of range here, so this and the constructor's width of 0 make the two
  // log lines counted below.
  thin.SetSize(7, -3);
  EXPECT_EQ(thin.height(), 1);
  EXPECT_EQ(log.Count("becomes 1"), 2);
  // A camera dividing a 1 x 1 screen still has a target to draw into.
  Graphics::SetScreenSize(0, 0);
  // 0.1 of one pixel rounds to 0, and the pipeline lifts that to 1.
  RenderPipeline::SetRenderScale(0.1f);
  const RecordedPass* main = Frame().Find("MainCamera");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->targetWidth, 1);
}

TEST_F(RecordingTest, PrivateCopiesLeaveTheSharedMaterialAlone) {
  auto* renderer = red_->GetComponent<MeshRenderer>();
  // Asking for material() gives Red a copy of its own, so the colour set here stays off Blue.
  renderer->material()->SetColor(Color::red());
  renderer->material()->SetFloat("_Unknown", 3);
  EXPECT_EQ(shared_->color(), Color::white());
  EXPECT_NE(renderer->sharedMaterial(), shared_);
  EXPECT_EQ(renderer->material()->GetFloat("_Unknown"), 3) << "unknown names are kept";
  const RecordedFrame& f = Frame();
  auto red = f.DrawsOf("Red");
  auto blue = f.DrawsOf("Blue");
  ASSERT_FALSE(red.empty());
  ASSERT_FALSE(blue.empty());
  EXPECT_EQ(std::get<Color>(red[0]->parameters.at("_Color")), Color::red());
  EXPECT_EQ(std::get<Color>(blue[0]->parameters.at("_Color")), Color::white());

  // Globals reach only names a material leaves unset.
  Shader::SetGlobalFloat("_Exposure", 2);
  // The shared material had its colour set in SetUp, so this global does not reach it, while
  // _Exposure is unset there and does.
  Shader::SetGlobalColor("_Color", Color::green());
  EXPECT_EQ(shared_->GetFloat("_Exposure"), 2);
  EXPECT_EQ(shared_->color(), Color::white());
  Shader::ResetGlobals();

  // Blend and cull numbers set the render state; blending draws later.
  renderer->material()->SetFloat("_SrcBlend", 5);
  renderer->material()->SetFloat("_DstBlend", 10);
  renderer->material()->SetFloat("_Cull", 2);
  renderer->material()->SetFloat("_ZWrite", 0);
  RenderState s = renderer->material()->state();
  EXPECT_EQ(s.src, BlendFactor::SrcAlpha);
  EXPECT_EQ(s.dst, BlendFactor::OneMinusSrcAlpha);
  EXPECT_EQ(s.cull, CullMode::Back);
  EXPECT_FALSE(s.zWrite);
  // This replaces the frame that f, red and blue read from, so they are not used past here.
  const RecordedPass* main = Frame().Find("MainCamera");
  ASSERT_EQ(main->draws.size(), 2u);
  EXPECT_EQ(main->draws[1].object, "Red") << "the transparent copy draws after the opaque one";
}

TEST_F(RecordingTest, SameSizeMeshRewritesUploadOnce) {
  auto mesh = red_->GetComponent<MeshFilter>()->mesh;
  // Four draws but two uploads: the minimap pass notes each mesh's version, and the main pass
  // finds it unchanged.
  EXPECT_EQ(Frame().meshUploads, 2) << "each body has its own box, drawn by two cameras";
  EXPECT_EQ(Frame().meshUploads, 0) << "nothing changed";
  std::vector<Vector3> moved(mesh->vertices().begin(), mesh->vertices().end());
  for (auto& v : moved) v.y += 1;
  const Vector3* before = mesh->vertices().data();
  mesh->SetVertices(moved);
  EXPECT_EQ(mesh->vertices().data(), before) << "a same-size rewrite allocates nothing";
  EXPECT_EQ(Frame().meshUploads, 1);
}

}  // namespace
}  // namespace engine
