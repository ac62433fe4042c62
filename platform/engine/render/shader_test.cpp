/*
 * Tests shader loading at two levels: Parse is fed descriptions written in the test, with stage
 * files in a temporary folder, while Find and Material go through the content folder and the log.
 * Parse only stores the stage text, so a bare main is enough.
 */
#include "platform/engine/render/shader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

// Reads the values back through a Material that sets nothing itself, which shows that the shader's
// defaults reach it.
TEST(ShaderTest, ContentShadersReadTheirParametersAndState) {
  const std::string json = R"({"vertex": "a.vert", "fragment": "a.frag",
    "parameters": {"_Tint": "#ff000080", "_Fill": 0.25, "_Steps": 3, "_Offset": [1, 2, 3, 4], "_MainTex": "black"},
    "state": {"_SrcBlend": 5, "_DstBlend": 10, "_Cull": 2, "_ZWrite": 0}})";
  testing::TempDir dir;
  // Each stream is a temporary that closes at the end of its statement, so the text is written out
  // before Parse reads it.
  std::ofstream(dir / "a.vert") << "void main() {}";
  std::ofstream(dir / "a.frag") << "void main() {}";
  auto parsed = Shader::Parse("Test/A", json, dir.path());
  ASSERT_TRUE(parsed.ok()) << parsed.error().message;
  auto shader = std::make_shared<Shader>(std::move(parsed).value());
  EXPECT_EQ(shader->vertexSource(), "void main() {}");
  Material m(shader);
  // The last two hex digits, 80, are 128, hence an alpha of 128 / 255.
  EXPECT_EQ(m.GetColor("_Tint"), (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(m.GetFloat("_Fill"), 0.25f);
  EXPECT_EQ(m.GetInt("_Steps"), 3);
  EXPECT_EQ(m.GetVector("_Offset"), (Vector4{1, 2, 3, 4}));
  EXPECT_EQ(m.mainTexture(), Texture2D::blackTexture());
  RenderState s = m.state();
  EXPECT_EQ(s.cull, CullMode::Back);
  EXPECT_FALSE(s.zWrite);
  EXPECT_EQ(s.queue, kTransparentQueue) << "a blending shader draws with the transparent queue";

  struct Case {
    const char* json;
    const char* error;
  };
  // One fault apiece: a member left out, a stage file that cannot be read, an unknown member, a
  // bad value and an unknown state.
  const Case bad[] = {
      {R"({"vertex": "a.vert"})", "\"vertex\" and \"fragment\""},
      {R"({"vertex": "a.vert", "fragment": "missing.frag"})", "missing.frag"},
      {R"({"vertex": "a.vert", "fragment": "a.frag", "colour": 1})", "unknown member \"colour\""},
      {R"({"vertex": "a.vert", "fragment": "a.frag", "parameters": {"_X": "plaid"}})", "\"_X\""},
      {R"({"vertex": "a.vert", "fragment": "a.frag", "state": {"_Blend": 1}})", "unknown state \"_Blend\""},
  };
  for (const Case& c : bad) {
    auto r = Shader::Parse("Test/Bad", c.json, dir.path());
    ASSERT_FALSE(r.ok()) << c.json;
    EXPECT_NE(r.error().message.find(c.error), std::string::npos) << r.error().message;
  }
}

TEST(ShaderTest, MaterialsLoadFromContentAndFindMissingShadersOnce) {
  auto red = Resources::Load<Material>("materials/team_red_body");
  ASSERT_TRUE(red.ok()) << red.error().message;
  EXPECT_EQ(red.value()->shader()->name(), "Lit/Directional");
  EXPECT_EQ(red.value()->color(), *Color::TryParseHtml("#e0322b"));
  // The capture must exist before the first Find of this name, as the error is logged only once in
  // the process.
  LogCapture log;
  EXPECT_EQ(Shader::Find("No/Such"), nullptr);
  EXPECT_EQ(Shader::Find("No/Such"), nullptr);
  EXPECT_EQ(log.Count("Shader No/Such is missing"), 1);
  Material fallback("No/Such");
  EXPECT_EQ(fallback.shader(), Shader::Error()) << "a missing shader draws magenta";
}

}  // namespace
}  // namespace engine
