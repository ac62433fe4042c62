// The demo stage headless, through the recording device.
#include "apps/demo-stage/demo_stage.h"

#include <gtest/gtest.h>

#include "platform/engine/render/graphics.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/recording_device.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/test_support.h"

namespace demo {
namespace {

using engine::Color;
using engine::RecordedFrame;

class DemoStageTest : public engine::testing::EngineTest {};

TEST_F(DemoStageTest, BothTeamsWearTheirColoursAndFaceEachOther) {
  engine::Graphics::SetDevice(nullptr);
  auto stage = BuildDemoStage();
  ASSERT_TRUE(stage.ok()) << stage.error().message;
  engine_.Step(0);
  engine::RenderPipeline::RenderFrame();
  // The hook goes before the remaining assertions, because a failing ASSERT returns from the test
  // at once and would leave it registered.
  engine::RenderPipeline::RemoveHook(stage.value().scoreOverlay);
  const RecordedFrame& f = engine::Graphics::recorder()->lastFrame();
  struct Case {
    const char* character;
    const char* body;
    float facing;  // the visor's side along x
  };
  const Case cases[] = {{"Red0", "#e0322b", 1}, {"Red2", "#e0322b", 1}, {"Blue0", "#2a5fe0", -1}, {"Blue1", "#2a5fe0", -1}};
  for (const Case& c : cases) {
    engine::Object* character = nullptr;
    // The conditional keeps the previous match when a name differs, so one pointer can be carried
    // through both teams' lists.
    for (auto* o : stage.value().red) character = o->name() == c.character ? o : character;
    for (auto* o : stage.value().blue) character = o->name() == c.character ? o : character;
    ASSERT_NE(character, nullptr) << c.character;
    engine::Object* visor = character->Find("Visor");
    ASSERT_NE(visor, nullptr);
    // Multiplying by `facing` lets one check serve both teams: a blue visor 0.3 towards -x gives
    // -0.3 * -1 = 0.3.
    EXPECT_GT((visor->position().x - character->position().x) * c.facing, 0.2f) << c.character << " faces its rivals";
    const engine::Object* body = character->Find("Body");
    // Every character has a part named "Body", so a draw is tied to its character by position:
    // transforming the zero point yields the model matrix's translation. The count covers all
    // passes, so a body drawn twice fails as well as one not drawn.
    int drawn = 0;
    for (const auto& pass : f.passes)
      for (const auto& d : pass.draws)
        if (d.object == "Body" && d.model.MultiplyPoint3x4({}) == body->position()) {
          ++drawn;
          EXPECT_EQ(d.material->color(), *Color::TryParseHtml(c.body)) << c.character;
        }
    EXPECT_EQ(drawn, 1) << c.character;
  }
  const engine::RecordedPass* overlay = f.Find("overlay");
  ASSERT_NE(overlay, nullptr);
  ASSERT_FALSE(overlay->quads.empty());
  // "RED 1 : 0 BLUE" has ten visible characters; its four spaces produce no quads.
  EXPECT_EQ(overlay->quads[0].quadCount(), 10) << "the score line's glyphs";
}

}  // namespace
}  // namespace demo
