// `turfstorm make-clip` for real, against the committed splash clip, which the
// player plays to its end.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "apps/splash-clip/splash_clip.h"
#include "platform/engine/child_process.h"
#include "platform/engine/device/clip_decoder.h"
#include "platform/engine/device/video_player.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"

namespace splash {
namespace {

const std::string kCommitted = std::string(TURFSTORM_SOURCE_DIR) + "/content/client/video/splash.mp4";

// Compares frame count, size and one decoded colour, not the files' bytes, so a different encoding
// of the same pictures still passes.
TEST(SplashClipTest, MakeClipGivesTheCommittedClip) {
  engine::testing::TempDir dir;
  // The made folder does not exist yet, so the command has to create it.
  const std::string out = dir / "made/splash.mp4";
  engine::ChildOptions options;
  options.program = TURFSTORM_BINARY;
  options.args = {"make-clip", "--out", out};
  options.readyTimeout = 0;
  auto status = engine::ChildProcess::Run(options);
  ASSERT_TRUE(status.ok()) << status.error().message;
  ASSERT_EQ(status.value(), 0);
  auto made = engine::ClipDecoder::Open(out);
  auto committed = engine::ClipDecoder::Open(kCommitted);
  ASSERT_TRUE(made.ok()) << made.error().message;
  ASSERT_TRUE(committed.ok()) << committed.error().message;
  EXPECT_EQ(made.value()->frameCount(), kFrames);
  EXPECT_EQ(committed.value()->frameCount(), made.value()->frameCount());
  EXPECT_EQ(committed.value()->width(), made.value()->width());
  EXPECT_EQ(committed.value()->height(), made.value()->height());
  EXPECT_EQ(committed.value()->width(), kWidth);
  EXPECT_EQ(committed.value()->height(), kHeight);
  EXPECT_DOUBLE_EQ(committed.value()->frameRate(), kFramesPerSecond);

  // The red disc has come in from the left by the last frame.
  std::vector<std::uint8_t> rgba;
  // Decodes every frame in turn into the same buffer, which leaves the last one in rgba.
  for (int i = 0; i < kFrames; ++i) ASSERT_TRUE(committed.value()->Next(rgba).value()) << i;
  // The pixel at x 200, y 180 is the red disc's final centre, since -60 + 260 = 200. It was drawn
  // as 224, 50, 43; the loose limits allow for lossy encoding, yet a bare stripe, with red at 70
  // or less, would fail.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(kHeight / 2) * kWidth + 200) * 4];
  EXPECT_GT(p[0], 180);
  EXPECT_LT(p[2], 90);
}

class SplashPlaybackTest : public engine::testing::EngineTest {};

TEST_F(SplashPlaybackTest, ThePlayerPlaysTheSplashToItsEnd) {
  auto* player = engine::Object::Create("splash")->AddComponent<engine::VideoPlayer>();
  // Counters rather than flags, so an end that is reported twice fails the test.
  int ends = 0, errors = 0;
  player->loopPointReached.Add([&](engine::VideoPlayer&) { ++ends; });
  player->errorReceived.Add([&](engine::VideoPlayer&, const std::string&) { ++errors; });
  // Leaves the explicit Play call below as the one that starts the clip, after the URL is set.
  player->SetPlayOnAwake(false);
  player->SetUrl("video/splash.mp4");  // a content path
  player->Play();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // A poll as the loading screen's: the end is frame >= frameCount - 1.
  while (!(player->isPrepared() && player->frame() >= player->frameCount() - 1) && errors == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    // Each step advances a fixed sixtieth of a second, whatever the real time. The sleep below
    // applies only until the player is prepared; after that the steps run back to back.
    engine_.Step(1 / 60.f);
    if (!player->isPrepared()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(ends, 1);
  // Frames count from 0, so the last of 72 is 71, and the player stays on it after the end.
  EXPECT_EQ(player->frame(), kFrames - 1);
  EXPECT_FALSE(player->isPlaying());
  // 72 frames at 24 a second make 3.0 s; the tolerance is slightly more than one frame, about
  // 0.042 s.
  EXPECT_NEAR(player->length(), 3.0, 0.05);
}

}  // namespace
}  // namespace splash
