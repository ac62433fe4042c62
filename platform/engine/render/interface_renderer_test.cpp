// The interface's draw list through the recording device: where each canvas
// draws, its textures, its glyphs and its clipping.
#include "platform/engine/render/interface_renderer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/engine/render/camera.h"
#include "platform/engine/render/fonts.h"
#include "platform/engine/render/gl_test_support.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/recording_device.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/screen.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_test_support.h"

namespace engine {
namespace {

// Runs the renderer against a recorder, with one camera and one canvas per test. The expected
// positions rest on an 800 by 600 screen whose centre, (400, 300), is where a child at (0, 0)
// sits.
class InterfaceRendererTest : public testing::UiTest {
 protected:
  void SetUp() override {
    // nullptr installs a new RecordingDevice, so no frame from an earlier test is left to read.
    Graphics::SetDevice(nullptr);
    InterfaceRenderer::Attach();
    Object* eye = Object::Create("MainCamera");
    eye->SetPosition({0, 0, -10});
    camera_ = eye->AddComponent<Camera>();
    canvas_ = MakeCanvas();
  }
  // The hooks live in static state and would otherwise stay registered into the next test.
  void TearDown() override { InterfaceRenderer::Detach(); }

  Text* Label(const std::string& s, float size, Vector2 pos = {0, 0}) {
    RectTransform* rt = Node(canvas_->object(), "Label", pos, {400, 60});
    auto* t = rt->object().AddComponent<Text>();
    t->SetFontSize(size);
    t->SetText(s);
    return t;
  }
  // Works only while a recorder is installed, since recorder() is nullptr for another device.
  // Frame() runs first so that RenderFrame finds the canvas's current quads.
  const RecordedFrame& Draw() {
    Frame();
    RenderPipeline::RenderFrame();
    return Graphics::recorder()->lastFrame();
  }

  Camera* camera_ = nullptr;
  Canvas* canvas_ = nullptr;
};

TEST_F(InterfaceRendererTest, OverlaysDrawAfterTheCamerasWithTheirTexturesAndGlyphs) {
  auto picture = std::make_shared<Texture2D>(4, 4);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = TextureRef{picture->id(), 4, 4};
  sprite->rect = {0, 0, 4, 4};
  Panel(canvas_->object(), "Panel", {0, 100}, {200, 50})->SetSprite(sprite);
  Label("Hello", 32);
  const RecordedFrame& f = Draw();
  ASSERT_EQ(f.passes.size(), 2u);
  EXPECT_EQ(f.passes[0].label, "MainCamera");
  const RecordedPass& overlay = f.passes[1];
  EXPECT_EQ(overlay.label, "overlay");
  EXPECT_EQ(overlay.viewport, (PixelRect{0, 0, 800, 600})) << "the screen's full size";
  ASSERT_EQ(overlay.quads.size(), 2u);
  EXPECT_EQ(overlay.quads[0].kind, QuadKind::Interface);
  EXPECT_EQ(overlay.quads[0].material->mainTexture().get(), picture.get());
  // The panel's centre is (400, 400) and its size 200 by 50, so its bottom-left corner is at 400 -
  // 100 = 300 and 400 - 25 = 375.
  EXPECT_EQ(overlay.quads[0].vertices[0].position, (Vector3{300, 375, 0})) << "in screen pixels";
  EXPECT_EQ(overlay.quads[1].kind, QuadKind::Text);
  // One quad per letter of Hello, in one batch since the letters share an atlas page.
  EXPECT_EQ(overlay.quads[1].quadCount(), 5);
  EXPECT_EQ(overlay.quads[1].shader, "Text");
  EXPECT_NE(overlay.quads[1].vertices[0].uv, overlay.quads[1].vertices[2].uv) << "atlas coordinates";

  // Read after the first Draw, which has already put the letters in the atlas; the two further
  // draws must find them there.
  const int rasterized = Fonts::rasterizedGlyphs();
  Draw();
  Draw();
  EXPECT_EQ(Fonts::rasterizedGlyphs(), rasterized) << "an unchanged label rasterises no glyph again";
}

TEST_F(InterfaceRendererTest, TextLaysOutToSdlTtfsWidth) {
  Text* hello = Label("Hello", 32);
  auto atlas = Fonts::Atlas(FontFace{0, 32, false, false});
  ASSERT_TRUE(atlas.ok());
  int w = 0, h = 0;
  TTF_SizeUTF8(atlas.value()->font(), "Hello", &w, &h);
  // The label's own layout is held to SDL2_ttf's measure of the whole string, within a pixel.
  EXPECT_NEAR(hello->PreferredSize().x, w, 1.0f);
  EXPECT_NEAR(hello->PreferredSize().y, atlas.value()->lineHeight(), 1.0f);
}

TEST_F(InterfaceRendererTest, ClippedQuadsAreCutWithTheirTextureCoordinates) {
  RectTransform* mask = Node(canvas_->object(), "Mask", {0, 0}, {100, 100});
  mask->object().AddComponent<RectMask2D>();
  Panel(mask->object(), "Wide", {50, 0}, {200, 100});  // x 350..550 on screen; the mask 350..450
  const RecordedFrame& f = Draw();
  const RecordedPass* overlay = f.Find("overlay");
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->quads.size(), 1u);
  const auto& v = overlay->quads[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[0].position.x, 350, 1e-3f);
  EXPECT_NEAR(v[2].position.x, 450, 1e-3f) << "the part right of the mask is cut";
  // The cut falls 100 pixels into a quad 200 wide, so u stops at 100 / 200.
  EXPECT_NEAR(v[2].uv.x, 0.5f, 1e-5f) << "and its texture with it";
}

TEST_F(InterfaceRendererTest, WorldSpaceCanvasesDrawInTheCamerasOfTheirLayer) {
  canvas_->renderMode = RenderMode::WorldSpace;
  canvas_->object().SetLayer(5);
  Panel(canvas_->object(), "Tag", {0, 0}, {2, 1});
  Object* mini = Object::Create("Minimap");
  auto* other = mini->AddComponent<Camera>();
  other->depth = 1;
  other->ShowLayer(5, false);
  const RecordedFrame& f = Draw();
  const RecordedPass* main = f.Find("MainCamera");
  const RecordedPass* minimap = f.Find("Minimap");
  ASSERT_TRUE(main && minimap);
  ASSERT_EQ(main->quads.size(), 1u);
  EXPECT_EQ(minimap->quads.size(), 0u) << "its mask leaves layer 5 out";
  const RecordedPass* overlay = f.Find("overlay");
  // The overlay pass may be left out or recorded empty; both count as nothing drawn.
  EXPECT_TRUE(!overlay || overlay->quads.empty());
  // The batch has to carry the main camera's projection times view, not the overlay's pixel
  // projection.
  const Matrix4x4 expected = camera_->projectionMatrix() * camera_->worldToCameraMatrix();
  EXPECT_EQ(main->quads[0].projection.Get(0, 0), expected.Get(0, 0));
}

// The same tree drawn by OpenGL: a red panel, and white glyphs over the
// camera's black.
TEST_F(InterfaceRendererTest, OpenGlDrawsPanelsAndGlyphs) {
  // Opening the display replaces the recorder, so this test reads pixels from a render texture
  // instead of calling Draw.
  auto display = testing::OpenTestDisplay(64, 64);
  if (!display) GTEST_SKIP() << "no OpenGL 3.3 core context";
  camera_->backgroundColor = Color::black();
  Panel(canvas_->object(), "Panel", {-200, 0}, {100, 100})->SetColor(Color::red());
  Text* label = Label("HHHH", 48, {100, 0});
  label->SetColor(Color::white());
  Frame();
  // The target has the test screen's size, so canvas pixels match texture pixels although the
  // window is 64 by 64.
  RenderTexture target(800, 600, 24);
  RenderPipeline::RenderFrame(&target);
  RenderTexture::SetActive(&target);
  Texture2D shot(800, 600);
  ASSERT_TRUE(shot.ReadPixels(0, 0, 800, 600));
  RenderTexture::SetActive(nullptr);
  // The panel covers x 150 to 250 and y 250 to 350; this is its centre.
  EXPECT_EQ(shot.GetPixel(200, 300), Color32(255, 0, 0, 255)) << "the panel";
  int white = 0;
  // The loops scan the label's 400 by 60 box around (500, 300). The panel's red channel is full
  // too, but it ends at x 250 and so adds nothing to the count.
  for (int y = 270; y < 330; ++y)
    for (int x = 300; x < 700; ++x) white += shot.GetPixel(x, y).r > 200;
  EXPECT_GT(white, 1000) << "the label's glyphs";
  EXPECT_EQ(shot.GetPixel(790, 590), Color32(0, 0, 0, 255)) << "the camera's clear elsewhere";
}

}  // namespace
}  // namespace engine
