// The demo stage's frame: built in the recording device (the renderer's own
// CPU work: cameras, culling, sorting, commands; aim under 333 µs, 2 % of a
// 60 Hz frame), and drawn with OpenGL at 1280 x 720 (reported; skipped
// without a context).
#include <benchmark/benchmark.h>

#include "apps/demo-stage/demo_stage.h"
#include "platform/engine/engine.h"
#include "platform/engine/render/display.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/texture_2d.h"

namespace {

void BM_DemoStageFrameRecorded(benchmark::State& state) {
  engine::Engine engine(engine::EngineOptions{engine::AudioOutput::Null});
  engine::Graphics::SetDevice(nullptr);
  engine::Graphics::SetScreenSize(1280, 720);
  auto stage = demo::BuildDemoStage();
  if (!stage.ok()) {
    state.SkipWithError(stage.error().message.c_str());
    return;
  }
  engine.Step(0);
  for (auto _ : state) engine::RenderPipeline::RenderFrame();
}
BENCHMARK(BM_DemoStageFrameRecorded)->Unit(benchmark::kMicrosecond);

void BM_DemoStageFrameGl(benchmark::State& state) {
  engine::Engine engine(engine::EngineOptions{engine::AudioOutput::Null});
  engine::DisplayOptions options;
  options.hidden = true;
  options.vsync = false;
  options.allowOffscreen = true;
  auto display = engine::Display::Open(options);
  if (!display.ok()) {
    state.SkipWithError(display.error().message.c_str());
    return;
  }
  auto stage = demo::BuildDemoStage();
  if (!stage.ok()) {
    state.SkipWithError(stage.error().message.c_str());
    return;
  }
  engine.Step(0);
  engine::RenderTexture target(1280, 720, 24);
  engine::Texture2D probe(1, 1);
  for (auto _ : state) {
    engine::RenderPipeline::RenderFrame(&target);
    engine::RenderTexture::SetActive(&target);
    probe.ReadPixels(0, 0, 1, 1);  // waits for the frame to finish
    engine::RenderTexture::SetActive(nullptr);
  }
}
BENCHMARK(BM_DemoStageFrameGl)->Unit(benchmark::kMillisecond);

}  // namespace
