// The GL device on a real context: skipped without one, unless
// $TURFSTORM_REQUIRE_GL is set (scripts/test under xvfb-run sets it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/display.h"
#include "platform/engine/render/gl_test_support.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/immediate.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

class GlTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    display_ = testing::OpenTestDisplay(64, 64);
    // A skip here keeps the test body from running, but TearDown still runs.
    if (!display_) GTEST_SKIP() << "no OpenGL 3.3 core context";
  }
  // Tests leave their own RenderTexture active; this keeps it from carrying over into the next
  // one.
  void TearDown() override { RenderTexture::SetActive(nullptr); }

  // The pixel of the active target at (x, y), as floats.
  static Color At(int x, int y) {
    // Reads one pixel from the active target, so a test must set that first. Rows count from the
    // bottom. EXPECT is used because ASSERT cannot appear in a function that returns a value.
    Texture2D read(1, 1);
    EXPECT_TRUE(read.ReadPixels(x, y, 1, 1));
    return read.GetPixel(0, 0);
  }

  std::unique_ptr<Display> display_;
};

TEST_F(GlTest, ContextIsCoreAndBlendsHalfRedOverWhite) {
  EXPECT_FALSE(display_->glVersion().empty());
  RenderTexture target(64, 64, 0);
  RenderTexture::SetActive(&target);
  Graphics::ClearRenderTarget(false, true, Color::white());
  Material red("Unlit/VertexColor");
  red.SetFloat("_SrcBlend", 5);
  red.SetFloat("_DstBlend", 10);
  Immediate::Begin(red, 0);
  Immediate::LoadOrtho();
  Immediate::Quad({Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0}, Vector3{1, 0, 0}}, kQuadUVs, Color{1, 0, 0, 0.5f});
  Immediate::End();
  // Half red over white is 0.5 * (1, 0, 0) + 0.5 * (1, 1, 1) = (1, 0.5, 0.5). The tolerance of two
  // steps allows for 8 bits, where 0.5 falls between 127 and 128.
  Color c = At(32, 32);
  EXPECT_NEAR(c.r, 1.0f, 2.0f / 255);
  EXPECT_NEAR(c.g, 0.5f, 2.0f / 255);
  EXPECT_NEAR(c.b, 0.5f, 2.0f / 255);
}

// The rectangle a ground mark uses: corners 0 (-x, -z), 1 (-x, +z),
// 2 (+x, +z), 3 (+x, -z) in the xz plane, triangles (0, 1, 2) and (0, 2, 3):
// clockwise seen from above.
std::shared_ptr<Mesh> GroundRectangle() {
  // Has positions and indices only, so it also goes through Draw's defaults for normals, uvs and
  // colours.
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
  std::vector<std::uint32_t> t = {0, 1, 2, 0, 2, 3};
  mesh->SetVertices(v);
  mesh->SetTriangles(t);
  return mesh;
}

// Views one rectangle from both sides under different cull settings. The green mark on black tells
// whether it was drawn, which pins down both the clockwise front face and the mapping of cull
// values.
TEST_F(GlTest, BackFacesAreCulledOnlyWhenAsked) {
  auto target = std::make_shared<RenderTexture>(64, 64, 24);
  Object* eye = Object::Create("Eye");
  auto* camera = eye->AddComponent<Camera>();
  camera->targetTexture = target;
  camera->backgroundColor = Color::black();
  Object* mark = Object::Create("Mark");
  mark->AddComponent<MeshFilter>()->mesh = GroundRectangle();
  auto material = std::make_shared<Material>("Unlit/Color");
  material->SetColor(Color::green());
  material->SetFloat("_Cull", 2);
  mark->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  struct Case {
    const char* what;
    Vector3 eye;
    int cull;
    bool shows;
  };
  const Case cases[] = {
      {"from above, culling back faces", {0, 5, 0}, 2, true},
      {"from below, culling back faces", {0, -5, 0}, 2, false},
      {"from below, culling off", {0, -5, 0}, 0, true},
      {"from above, culling front faces", {0, 5, 0}, 1, false},
  };
  for (const Case& c : cases) {
    eye->SetPosition(c.eye);
    // The eye looks straight along the y axis, so the usual up vector would be parallel to the
    // view; forward gives a defined orientation.
    eye->LookAt(Vector3::zero(), Vector3::forward());
    // The material object stays the same across cases, so each change must reach GL through the
    // state read at draw time.
    material->SetFloat("_Cull", static_cast<float>(c.cull));
    RenderPipeline::RenderFrame();
    RenderTexture::SetActive(target.get());
    EXPECT_EQ(At(32, 32).g > 0.5f, c.shows) << c.what;
    RenderTexture::SetActive(nullptr);
  }
}

TEST_F(GlTest, AnImagesTopRowIsAtTheTopAndPixelsRoundTripThroughPng) {
  // A 2 x 2 image, red on top, as an image file stores it (top row first).
  Texture2D source(2, 2);
  // Row 1 is the upper one, since pixel rows count from the bottom.
  source.SetPixel(0, 1, Color32(255, 0, 0, 255));
  source.SetPixel(1, 1, Color32(255, 0, 0, 255));
  source.SetPixel(0, 0, Color32(0, 0, 255, 255));
  source.SetPixel(1, 0, Color32(0, 0, 255, 255));
  auto png = source.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  // The 1 x 1 size is a placeholder that LoadImage replaces with the size in the file.
  auto image = std::make_shared<Texture2D>(1, 1);
  ASSERT_TRUE(image->LoadImage(png));
  image->SetFilterMode(FilterMode::Point);

  RenderTexture target(64, 64, 0);
  RenderTexture::SetActive(&target);
  Graphics::ClearRenderTarget(false, true, Color::black());
  Material textured("Unlit/Texture");
  textured.SetMainTexture(image);
  Immediate::Begin(textured, 0);
  Immediate::LoadOrtho();
  Immediate::Quad({Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0}, Vector3{1, 0, 0}}, kQuadUVs, Color::white());
  Immediate::End();
  // The centre of row 56 is at 56.5 / 64 = 0.88 of the height, in the upper texel; row 8 is at
  // 0.13, in the lower one. An upside-down upload would swap the colours.
  EXPECT_GT(At(32, 56).r, 0.9f) << "red at the top";
  EXPECT_GT(At(32, 8).b, 0.9f) << "blue at the bottom";

  Texture2D read(64, 64);
  ASSERT_TRUE(read.ReadPixels(0, 0, 64, 64));
  Texture2D again(1, 1);
  ASSERT_TRUE(again.LoadImage(read.EncodeToPNG()));
  ASSERT_EQ(again.width(), 64);
  // PNG is lossless, so equality is exact. Row 0 is blue and row 63 red, so a flip in only one of
  // encoding and decoding would show here.
  for (int y : {0, 20, 40, 63}) EXPECT_EQ(again.GetPixel(10, y), read.GetPixel(10, y)) << "row " << y;
}

// A content shader gets its own parameters as uniforms; one that does not
// build logs its name and the driver's words once and draws magenta.
TEST_F(GlTest, ContentShadersDrawAndBrokenOnesDrawMagenta) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "shaders");
  const std::string vertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
uniform mat4 turf_Projection;
void main() { gl_Position = turf_Projection * vec4(a_Position, 1.0); }
)";
  std::ofstream(dir / "shaders/fill.vert") << vertex;
  std::ofstream(dir / "shaders/fill.frag") << "#version 330 core\nuniform vec4 _Tint;\nuniform float _Fill;\n"
                                             "out vec4 frag;\nvoid main() { frag = vec4(_Tint.rgb * _Fill, 1.0); }\n";
  // The defaults alone would draw white. The half green expected below therefore shows that the
  // material's own values reach the uniforms.
  std::ofstream(dir / "shaders/fill.json") << R"({"vertex": "fill.vert", "fragment": "fill.frag", "parameters": {"_Tint": "#ffffff", "_Fill": 1}})";
  std::ofstream(dir / "shaders/broken.frag") << "#version 330 core\nvoid main() { this is not glsl; }\n";
  // Shares the working vertex stage, so the fragment stage alone makes the build fail.
  std::ofstream(dir / "shaders/broken.json") << R"({"vertex": "fill.vert", "fragment": "broken.frag"})";
  Resources::SetRoot(dir.path());

  RenderTexture target(16, 16, 0);
  RenderTexture::SetActive(&target);
  auto draw = [&](const Material& m) {
    // Clearing each time keeps the result of an earlier draw from passing for this one.
    Graphics::ClearRenderTarget(false, true, Color::black());
    Immediate::Begin(m, 0);
    Immediate::LoadOrtho();
    Immediate::Quad({Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0}, Vector3{1, 0, 0}}, kQuadUVs, Color::white());
    Immediate::End();
    return At(8, 8);
  };
  Material fill("fill");
  fill.SetColor("_Tint", Color{0, 1, 0, 1});
  fill.SetFloat("_Fill", 0.5f);
  Color c = draw(fill);
  EXPECT_NEAR(c.g, 0.5f, 2.0f / 255);
  EXPECT_NEAR(c.r, 0, 2.0f / 255);

  // Capturing starts before the first draw with this shader, because the program is built, and the
  // failure logged, at that draw.
  LogCapture log;
  Material broken("broken");
  c = draw(broken);
  // The second draw finds the cached fallback and builds nothing, so the count below must stay at
  // 1.
  draw(broken);
  EXPECT_EQ(log.Count("Shader broken does not build"), 1);
  EXPECT_EQ(c, (Color{1, 0, 1, 1})) << "magenta";
  Resources::SetRoot("");
}

}  // namespace
}  // namespace engine
