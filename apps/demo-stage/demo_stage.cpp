/*
 * Builds a kick-off scene from model templates and returns pointers to the objects a caller needs.
 * BuildDemoStage loads all four templates, places the goals and the two mirrored teams, and has
 * Dress give each character its team's materials. It then adds the ball, the main camera and an
 * overlay hook that draws the score line. The hook is registered last, so an error return never
 * leaves one behind, while a successful caller receives its id in the stage and has to remove it.
 */
#include "apps/demo-stage/demo_stage.h"

#include <string>

#include "platform/engine/object_template.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/model_shape.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/render/text_drawing.h"
#include "platform/engine/resources.h"

namespace demo {

using engine::Error;
using engine::Object;
using engine::Quaternion;
using engine::Result;
using engine::Vector3;

namespace {

Result<std::shared_ptr<engine::ObjectTemplate>> Template(const char* path) {
  return engine::Resources::Load<engine::ObjectTemplate>(path);
}

// Gives a character its team's body and accent materials.
Result<void> Dress(Object& character, const std::string& team) {
  // Both materials are loaded before any renderer is changed, so a failed load never leaves a
  // character half dressed.
  auto body = engine::Resources::Load<engine::Material>("materials/team_" + team + "_body");
  if (!body.ok()) return body.error();
  auto accent = engine::Resources::Load<engine::Material>("materials/team_" + team + "_accent");
  if (!accent.ok()) return accent.error();
  for (Object* part : character.children()) {
    auto* renderer = part->GetComponent<engine::MeshRenderer>();
    if (!renderer) continue;
    // The accent parts are picked by name, so renaming "Visor" or "Band" in the character model
    // would give them the body material.
    bool is_accent = part->name() == "Visor" || part->name() == "Band";
    renderer->SetSharedMaterial(is_accent ? accent.value() : body.value());
  }
  return {};
}

}  // namespace

Result<DemoStage> BuildDemoStage() {
  engine::RegisterRenderComponents();
  // All four results are checked before the first Instantiate, so a missing template returns its
  // error with nothing placed in the scene.
  auto pitch = Template("models/pitch");
  auto goal = Template("models/goal");
  auto character = Template("models/character");
  auto ball = Template("models/ball");
  for (auto* loaded : {&pitch, &goal, &character, &ball})
    if (!loaded->ok()) return loaded->error();

  DemoStage stage;
  stage.pitch = engine::Instantiate(*pitch.value());
  // The goal at +x opens towards -x; the one at -x is turned about.
  engine::Instantiate(*goal.value(), Vector3{40, 0, 0}, Quaternion::identity())->SetName("GoalBlue");
  engine::Instantiate(*goal.value(), Vector3{-40, 0, 0}, Quaternion::Euler({0, 180, 0}))->SetName("GoalRed");
  // A kick-off line-up, each team in its own half; pitch (x, y) is the
  // world's (x, 0, y).
  const Vector3 red_spots[3] = {{-6, 0, 0}, {-12, 0, 7}, {-12, 0, -7}};
  for (int i = 0; i < 3; ++i) {
    Object* red = engine::Instantiate(*character.value(), red_spots[i], Quaternion::identity());
    red->SetName("Red" + std::to_string(i));
    if (auto dressed = Dress(*red, "red"); !dressed.ok()) return dressed.error();
    stage.red.push_back(red);
    // Blue mirrors red across x = 0 and keeps z, so red at (-12, 0, 7) puts blue at (12, 0, 7).
    // The half turn below makes blue face red.
    Vector3 blue_spot{-red_spots[i].x, 0, red_spots[i].z};
    Object* blue = engine::Instantiate(*character.value(), blue_spot, Quaternion::Euler({0, 180, 0}));
    blue->SetName("Blue" + std::to_string(i));
    if (auto dressed = Dress(*blue, "blue"); !dressed.ok()) return dressed.error();
    stage.blue.push_back(blue);
  }
  stage.ball = engine::Instantiate(*ball.value(), Vector3{0, 0.5f, 0}, Quaternion::identity());

  Object* eye = Object::Create("MainCamera");
  // From here the look-at point is 17 down and 28.5 forward, which tilts the view about 31 degrees
  // downwards.
  eye->SetPosition({2, 17, -27});
  eye->LookAt({2, 0, 1.5f});
  stage.camera = eye->AddComponent<engine::Camera>();
  stage.camera->isMain = true;
  stage.camera->fieldOfView = 40;
  stage.camera->nearClipPlane = 1;
  stage.camera->farClipPlane = 400;
  stage.camera->backgroundColor = {0.09f, 0.11f, 0.14f, 1};
  // The lambda captures nothing, so it does not depend on the lifetime of the local `stage`.
  stage.scoreOverlay = engine::RenderPipeline::AddOverlay([](const engine::OverlayTarget& target) {
    const engine::FontFace face{0, kScoreSize, true, false};
    auto width = engine::TextDrawing::MeasureWidth(kScoreText, face);
    if (!width.ok()) return;
    // The y coordinate counts up from the bottom edge. On a 1280x720 target, text 300 pixels wide
    // starts at x = 490 and its top is at y = 696.
    engine::Vector2 top_left{(static_cast<float>(target.width) - width.value()) / 2,
                             static_cast<float>(target.height - kScoreTop)};
    engine::TextDrawing::DrawLine(kScoreText, face, top_left, engine::Color::white(), target.width, target.height);
  });
  return stage;
}

}  // namespace demo
