// The demo stage: the pitch, three red and three blue characters at their
// kick-off spots, the ball on the centre spot and both goals, built from the
// model templates, under one camera that sees the whole pitch.
#pragma once

#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/result.h"

namespace demo {

struct DemoStage {
  engine::Camera* camera = nullptr;
  std::vector<engine::Object*> red;
  std::vector<engine::Object*> blue;
  engine::Object* ball = nullptr;
  engine::Object* pitch = nullptr;
  int scoreOverlay = 0;  // the pipeline hook drawing the score line; RemoveHook it when done
};

// Builds the stage into the active scene of the running engine; an error
// when a template or material does not load.
engine::Result<DemoStage> BuildDemoStage();

// The score line drawn over the stage, and where its text sits: centred at
// the top, kScoreTop pixels down, kScoreSize pixels high.
inline constexpr const char* kScoreText = "RED 1 : 0 BLUE";
inline constexpr int kScoreTop = 24;
inline constexpr int kScoreSize = 40;

}  // namespace demo
