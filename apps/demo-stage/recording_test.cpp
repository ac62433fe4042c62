// The device services on the demo stage drawn with OpenGL: the screen
// recorder records what is shown, and a video player draws into the
// camera's picture. Skipped without an OpenGL context, unless
// $TURFSTORM_REQUIRE_GL is set (scripts/test under xvfb-run).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "apps/demo-stage/demo_stage.h"
#include "platform/engine/device/clip_decoder.h"
#include "platform/engine/device/recorder_frame_source.h"
#include "platform/engine/device/screen_recorder.h"
#include "platform/engine/device/video_player.h"
#include "platform/engine/render/gl_test_support.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/test_support.h"

namespace demo {
namespace {

class StageDeviceTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    display_ = engine::testing::OpenTestDisplay(640, 360);
    if (!display_) GTEST_SKIP() << "no OpenGL 3.3 core context";
    display_->Attach(engine_);
    engine::RenderPipeline::Attach(engine_);
    auto stage = BuildDemoStage();
    ASSERT_TRUE(stage.ok()) << stage.error().message;
    stage_ = stage.value();
  }
  void TearDown() override {
    if (!display_) return;
    engine::RenderPipeline::RemoveHook(stage_.scoreOverlay);
    engine::RenderPipeline::Detach();
  }
  // Frames at 60 a second; with a recorder, each after its encoder has caught up.
  void Frames(int count, engine::ScreenRecorder* recorder = nullptr) {
    for (int i = 0; i < count; ++i) {
      engine_.Step(1 / 60.f);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (recorder && recorder->queuedFrames() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::unique_ptr<engine::Display> display_;
  DemoStage stage_;
};

TEST_F(StageDeviceTest, OneSecondOfTheStageRecordsAPlayableClip) {
  auto* recorder = engine::Object::Create("recorder")->AddComponent<engine::ScreenRecorder>();
  recorder->SetFrameSource(std::make_unique<engine::ScreenFrameSource>());
  std::vector<std::string> files, errors;
  recorder->onOutputFile.Add([&](const std::string& path) { files.push_back(path); });
  recorder->onError.Add([&](const std::string& why) { errors.push_back(why); });
  recorder->StartRecording();
  EXPECT_EQ(recorder->camera(), stage_.camera);
  Frames(60, recorder);
  recorder->StopRecording();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (files.empty() && errors.empty() && std::chrono::steady_clock::now() < deadline) Frames(1);
  ASSERT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(files.size(), 1u);

  auto clip = engine::ClipDecoder::Open(files[0]);
  ASSERT_TRUE(clip.ok()) << clip.error().message;
  EXPECT_EQ(clip.value()->width(), 640);
  EXPECT_EQ(clip.value()->height(), 360);
  EXPECT_NEAR(clip.value()->frameCount(), 30, 2);
  std::vector<std::uint8_t> rgba;
  int frames = 0;
  while (clip.value()->Next(rgba).value()) ++frames;
  EXPECT_NEAR(frames, 30, 2);
  // The last frame shows the pitch: green at the centre, as the screenshot.
  const std::uint8_t* p = &rgba[(180 * 640 + 320) * 4];
  EXPECT_GT(p[1], p[0] + 20) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  EXPECT_GT(p[1], p[2] + 20);
}

TEST_F(StageDeviceTest, AVideoPlayerDrawsIntoTheCamerasPicture) {
  auto* player = engine::Object::Create("splash")->AddComponent<engine::VideoPlayer>();
  player->SetPlayOnAwake(false);
  player->SetUrl("video/splash.mp4");
  player->SetTargetCamera(stage_.camera);
  player->Play();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (player->frame() < 48 && std::chrono::steady_clock::now() < deadline) Frames(1);  // 2 s in
  ASSERT_GE(player->frame(), 48);
  engine::RenderPipeline::RenderFrame(nullptr);
  std::vector<std::uint8_t> pixel;
  ASSERT_TRUE(engine::Graphics::device().ReadPixels(nullptr, 200, 180, 1, 1, pixel));
  // The splash's red disc has come in from the left, over the stage.
  EXPECT_GT(pixel[0], 150) << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
  EXPECT_LT(pixel[2], 100);
}

}  // namespace
}  // namespace demo
