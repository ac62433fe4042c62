// The video player against clips the test writes: timing in unscaled time,
// loop points, several players at once, uploads, and clips that cannot play.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine/device/clip_encoder.h"
#include "platform/engine/device/video_player.h"
#include "platform/engine/device/video_test_support.h"
#include "platform/engine/object.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/recording_device.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

constexpr int kWidth = 160, kHeight = 96;

class VideoPlayerTest : public testing::EngineTest {
 protected:
  void SetUp() override { clip_ = WriteClip("clip.mp4", 30); }
  void TearDown() override { Time::SetTimeScale(1); }

  // `frames` frames at 30 fps; frame i has its square at x = 4 + 4i.
  std::string WriteClip(const std::string& name, int frames) {
    const std::string path = files_ / name;
    auto encoder = ClipEncoder::Open(path, kWidth, kHeight, 30);
    EXPECT_TRUE(encoder.ok());
    for (int i = 0; i < frames; ++i)
      EXPECT_TRUE(encoder.value()->Write(testing::SquareFrame(kWidth, kHeight, 4 + 4 * i, 40, 16), kWidth, kHeight).ok());
    EXPECT_TRUE(encoder.value()->Finish().ok());
    return path;
  }

  struct Heard {
    int prepared = 0, loops = 0, errors = 0;
    std::string why;
  };

  VideoPlayer* Player(const std::string& url, Heard& heard) {
    auto* player = Object::Create("player")->AddComponent<VideoPlayer>();
    player->SetPlayOnAwake(false);
    player->SetFrameWait(10);  // a loaded test machine may stall the worker; the timing is what is tested
    player->SetUrl(url);
    player->prepareCompleted.Add([&heard](VideoPlayer&) { ++heard.prepared; });
    player->loopPointReached.Add([&heard](VideoPlayer&) { ++heard.loops; });
    player->errorReceived.Add([&heard](VideoPlayer&, const std::string& why) {
      ++heard.errors;
      heard.why = why;
    });
    return player;
  }

  // Frames of no time until the worker has answered (prepared or failed).
  void WaitForAnswer(const std::vector<Heard*>& heard) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto answered = [&] {
      for (Heard* h : heard)
        if (h->prepared + h->errors == 0) return false;
      return true;
    };
    while (!answered() && std::chrono::steady_clock::now() < deadline) {
      engine_.Step(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(answered());
  }

  static double SquareX(const Texture2D& texture) {
    std::vector<std::uint8_t> rgba(texture.pixels().begin(), texture.pixels().end());
    double x, y;
    testing::BrightCentre(rgba, texture.width(), texture.height(), x, y);
    return x;
  }

  testing::TempDir files_;
  std::string clip_;
};

TEST_F(VideoPlayerTest, PlaysInUnscaledTimeAndStopsOnTheLastFrame) {
  for (float scale : {1.f, 0.f}) {
    Time::SetTimeScale(scale);
    Heard heard;
    VideoPlayer* player = Player(clip_, heard);
    player->Play();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->frame(), -1);
    engine_.Step(0);  // prepared in a later frame, never in the one that asked
    WaitForAnswer({&heard});
    ASSERT_EQ(heard.prepared, 1) << heard.why;
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frameCount(), 30);
    EXPECT_DOUBLE_EQ(player->frameRate(), 30);
    EXPECT_NEAR(player->length(), 1.0, 0.04);
    ASSERT_EQ(player->frame(), 0);
    EXPECT_NEAR(SquareX(*player->texture()), 4 + 7.5, 1.5);

    for (int i = 0; i < 15; ++i) engine_.Step(1 / 30.f);
    EXPECT_EQ(player->frame(), 15) << "scale " << scale;
    EXPECT_NEAR(player->time(), 0.5, 1e-3);
    EXPECT_NEAR(SquareX(*player->texture()), 4 + 4 * 15 + 7.5, 1.5);
    EXPECT_EQ(heard.loops, 0);

    for (int i = 0; i < 30; ++i) engine_.Step(1 / 30.f);
    EXPECT_EQ(heard.loops, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 29);
    EXPECT_EQ(heard.errors, 0);
    Destroy(&player->object());
    engine_.Step(0);
  }
}

TEST_F(VideoPlayerTest, ALoopingClipReachesItsLoopPointOncePerPass) {
  Heard heard;
  VideoPlayer* player = Player(clip_, heard);
  player->SetLooping(true);
  player->Play();
  engine_.Step(0);
  WaitForAnswer({&heard});
  std::vector<long> frames;
  for (int i = 0; i < 75; ++i) {  // two and a half passes
    engine_.Step(1 / 30.f);
    frames.push_back(player->frame());
  }
  EXPECT_EQ(heard.loops, 2);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(frames[28], 29);
  EXPECT_EQ(frames[29], 0);
  EXPECT_EQ(frames.back(), 15);
  // Large steps pass over a last frame without losing its loop point.
  engine_.Step(1.0f);
  EXPECT_EQ(heard.loops, 3);
}

TEST_F(VideoPlayerTest, ThreePlayersFillThreeTexturesWithOneUploadPerNewFrame) {
  Heard heard[3];
  VideoPlayer* players[3];
  std::shared_ptr<RenderTexture> targets[3];
  for (int i = 0; i < 3; ++i) {
    players[i] = Player(clip_, heard[i]);
    targets[i] = std::make_shared<RenderTexture>(80, 48, 0);
    players[i]->SetTargetTexture(targets[i]);
    players[i]->Play();
  }
  RecordingDevice* recorder = Graphics::recorder();
  ASSERT_NE(recorder, nullptr);
  engine_.Step(0);
  WaitForAnswer({&heard[0], &heard[1], &heard[2]});
  // Quads drawn into each target so far (the recorder joins draws into
  // the same target in a row into one pass, so passes are not counted).
  auto drawn_into = [&](int i) {
    std::size_t quads = 0;
    for (const RecordedPass& pass : recorder->current().passes)
      if (pass.target == targets[i]->id()) quads += pass.quads.size();
    return quads;
  };
  const int uploads = recorder->current().textureUploads;
  std::size_t before[3];
  for (int i = 0; i < 3; ++i) before[i] = drawn_into(i);
  // At 60 frames a second a 30 fps clip changes every other frame.
  for (int i = 0; i < 20; ++i) engine_.Step(1 / 60.f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(players[i]->frame(), 10);
    EXPECT_NEAR(SquareX(*players[i]->texture()), 4 + 40 + 7.5, 1.5);
  }
  EXPECT_EQ(recorder->current().textureUploads - uploads, 3 * 10);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(drawn_into(i) - before[i], 10u) << "player " << i;
}

TEST_F(VideoPlayerTest, AClipThatCannotPlayRaisesAnError) {
  std::ifstream in(clip_, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto write = [&](const std::string& name, const std::string& content) {
    std::ofstream(files_ / name, std::ios::binary) << content;
    return files_ / name;
  };
  std::string garbled = bytes;
  for (std::size_t i = 0; i < garbled.size(); i += 7) garbled[i] = static_cast<char>(garbled[i] ^ 0x5A);
  // Damaged pictures inside an intact file: the header and index stand.
  std::string damaged = bytes;
  for (std::size_t i = damaged.size() / 5; i < damaged.size() / 2; i += 3) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
  const std::string rows[] = {files_ / "missing.mp4", write("truncated.mp4", bytes.substr(0, bytes.size() * 2 / 3)),
                              write("garbled.mp4", garbled), write("damaged.mp4", damaged)};
  for (const std::string& url : rows) {
    Heard heard;
    VideoPlayer* player = Player(url, heard);
    player->Play();
    engine_.Step(0);
    WaitForAnswer({&heard});
    for (int i = 0; i < 40 && heard.errors == 0; ++i) engine_.Step(1 / 30.f);  // a damaged frame shows up when decoded
    EXPECT_EQ(heard.errors, 1) << url;
    EXPECT_FALSE(player->isPlaying()) << url;
    EXPECT_EQ(player->frame(), -1) << url;
    EXPECT_EQ(player->frameCount(), 0) << url;
    // A poll for "frame >= frameCount - 1" ends at once.
    EXPECT_GE(player->frame(), player->frameCount() - 1);
    Destroy(&player->object());
  }
}

TEST_F(VideoPlayerTest, APlayerDestroyedMidWorkHearsNothingAfter) {
  Heard heard;
  VideoPlayer* player = Player(clip_, heard);
  player->Play();
  Destroy(&player->object());
  for (int i = 0; i < 20; ++i) {
    engine_.Step(1 / 30.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(heard.prepared + heard.loops + heard.errors, 0);

  // Stop lets the clip go; the next Play prepares it again.
  Heard again;
  VideoPlayer* second = Player(clip_, again);
  second->Play();
  engine_.Step(0);
  WaitForAnswer({&again});
  second->Stop();
  EXPECT_FALSE(second->isPrepared());
  EXPECT_EQ(second->frame(), -1);
  second->Play();
  engine_.Step(0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (again.prepared < 2 && std::chrono::steady_clock::now() < deadline) engine_.Step(0);
  EXPECT_EQ(again.prepared, 2);
  EXPECT_EQ(second->frame(), 0);
}

}  // namespace
}  // namespace engine
