// The screen recorder with a test frame source drawing a moving square: the
// clip it writes, its one notice per stop, and its failures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/engine/device/clip_decoder.h"
#include "platform/engine/device/recorder_frame_source.h"
#include "platform/engine/device/screen_recorder.h"
#include "platform/engine/device/video_test_support.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// 1280 x 720 frames; capture i has a 40 px square at x = 20 + 8i, y = 300.
class SquareSource final : public RecorderFrameSource {
 public:
  // Twice 640 x 360 in both directions, so the clip's size also shows that the recorder scales
  // down.
  static constexpr int kWidth = 1280, kHeight = 720;
  void Capture() override { ready_.push_back(captures_++); }
  bool Collect(CapturedFrame& out, bool) override {
    if (ready_.empty()) return false;
    const int i = ready_.front();
    ready_.pop_front();
    out.width = kWidth;
    out.height = kHeight;
    out.rgba = testing::SquareFrame(kWidth, kHeight, 20 + 8 * i, 300, 40);
    return true;
  }

 private:
  int captures_ = 0;
  std::deque<int> ready_;
};

// Collects both kinds of notice in files_ and errors_, so that a test can count them together.
// Play moves simulated time; AwaitNotices also lets real time pass, which the clip's worker needs
// to finish.
class ScreenRecorderTest : public testing::EngineTest {
 protected:
  ScreenRecorder* Recorder() {
    auto* recorder = Object::Create("recorder")->AddComponent<ScreenRecorder>();
    recorder->SetFrameSource(std::make_unique<SquareSource>());
    recorder->onOutputFile.Add([this](const std::string& path) { files_.push_back(path); });
    recorder->onError.Add([this](const std::string& why) { errors_.push_back(why); });
    return recorder;
  }
  // Frames at 60 a second, each after the encoder has caught up (a test's
  // frames come faster than real ones; on a busy machine the queue would drop).
  void Play(double seconds, ScreenRecorder* recorder = nullptr) {
    // The 0.5 rounds to the nearest step, so a product that lands just under a whole number does
    // not lose one.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      engine_.Step(1 / 60.f);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // At most one frame may still be queued before the next step. The five seconds keep a stuck
      // encoder from hanging the test. Without a recorder there is no waiting at all.
      while (recorder && recorder->queuedFrames() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Frames until `count` notices in all have come (or 20 s pass).
  void AwaitNotices(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Errors count as well, so an unexpected failure ends the wait at once and the test's own
    // checks report it.
    while (files_.size() + errors_.size() < count && std::chrono::steady_clock::now() < deadline) {
      // Notices are posted to the main thread, so frames have to go on for them to arrive; the
      // sleep gives the worker time in between.
      engine_.Step(1 / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::vector<std::string> files_, errors_;
};

TEST_F(ScreenRecorderTest, TwoSecondsBecomeAPlayableClipOfThePicture) {
  ScreenRecorder* recorder = Recorder();
  EXPECT_FALSE(recorder->isRecording());
  recorder->StartRecording();
  EXPECT_TRUE(recorder->isRecording());
  recorder->StartRecording();  // while recording: nothing
  Play(2, recorder);
  recorder->StopRecording();
  EXPECT_FALSE(recorder->isRecording());
  // No frame is stepped between the stop and this check, so the list must be empty however quickly
  // the clip was written.
  EXPECT_TRUE(files_.empty()) << "the notice comes in a later frame";
  recorder->StopRecording();  // a second stop: nothing
  AwaitNotices(1);
  // Ten more frames give a second notice the chance to show up before the count is checked.
  for (int i = 0; i < 10; ++i) engine_.Step(1 / 60.f);
  ASSERT_EQ(files_.size(), 1u);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(recorder->droppedFrames(), 0);
  const fs::path clip = files_[0];
  EXPECT_EQ(clip.parent_path(), fs::path(data_.dir().path()) / "clips");
  EXPECT_EQ(clip.filename(), "clip-1.mp4");

  auto decoder = ClipDecoder::Open(clip);
  ASSERT_TRUE(decoder.ok()) << decoder.error().message;
  EXPECT_EQ(decoder.value()->width(), 640);
  EXPECT_EQ(decoder.value()->height(), 360);
  EXPECT_DOUBLE_EQ(decoder.value()->frameRate(), 30);
  // Two seconds are 120 steps, and every second one is captured, which makes 60 clip frames.
  EXPECT_NEAR(decoder.value()->frameCount(), 60, 2);
  std::vector<std::uint8_t> rgba;
  int n = 0;
  while (decoder.value()->Next(rgba).value()) {
    double x, y;
    testing::BrightCentre(rgba, 640, 360, x, y);
    // A 40 px square starting at x covers x to x + 39, so its centre is x + 19.5, halved by the
    // scaling to 640. Frame 0 is expected at 19.75 and frame 10 at 59.75. Clip frame n is capture
    // n because at 60 steps a second no picture is repeated.
    EXPECT_NEAR(x, (20 + 8 * n + 19.5) / 2, 2) << "frame " << n;
    EXPECT_NEAR(y, (300 + 19.5) / 2, 2) << "frame " << n;
    ++n;
  }
  EXPECT_NEAR(n, 60, 2);

  // The next clip takes the next name.
  recorder->StartRecording();
  Play(0.2, recorder);
  recorder->StopRecording();
  AwaitNotices(2);
  ASSERT_EQ(files_.size(), 2u);
  EXPECT_EQ(fs::path(files_[1]).filename(), "clip-2.mp4");
}

TEST_F(ScreenRecorderTest, FramesTheEncoderCannotTakeAreDroppedAndCounted) {
  ScreenRecorder* recorder = Recorder();
  recorder->StartRecording();
  Play(2);  // as fast as the loop goes: the queue fills
  recorder->StopRecording();
  AwaitNotices(1);
  ASSERT_EQ(files_.size(), 1u);
  auto decoder = ClipDecoder::Open(files_[0]);
  ASSERT_TRUE(decoder.ok());
  // Exact, unlike the checks above: each of the 60 frames due is either in the clip or counted as
  // dropped, so none may vanish unnoticed.
  EXPECT_EQ(decoder.value()->frameCount() + recorder->droppedFrames(), 60);
}

TEST_F(ScreenRecorderTest, AStopWithoutAStartBringsNoNotice) {
  ScreenRecorder* recorder = Recorder();
  recorder->StopRecording();
  recorder->StopRecording();
  Play(0.5);
  EXPECT_TRUE(files_.empty());
  EXPECT_TRUE(errors_.empty());
  std::error_code ec;
  // The folder may be missing or empty. It is made only when a recording picks its path, so a stop
  // alone must not leave a clip there.
  EXPECT_FALSE(fs::exists(ScreenRecorder::clipsFolder(), ec) && !fs::is_empty(ScreenRecorder::clipsFolder(), ec));
}

TEST_F(ScreenRecorderTest, AClipThatCannotBeWrittenEndsWithOneError) {
  // clips/ read-only (or, where permissions do not bind, a file in its place).
  const std::string clips = ScreenRecorder::clipsFolder();
  // Root may write to a read-only folder, so a plain file takes the folder's place and no clip can
  // be created beneath it.
  const bool root = geteuid() == 0;
  if (root) {
    std::ofstream(clips) << "in the way";
  } else {
    fs::create_directories(clips);
    // Read and execute stay, so the folder can still be listed and searched for free names, while
    // creating a file in it is refused.
    fs::permissions(clips, fs::perms::owner_read | fs::perms::owner_exec);
  }
  ScreenRecorder* recorder = Recorder();
  recorder->StartRecording();
  Play(0.5);
  AwaitNotices(1);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_TRUE(files_.empty());
  // The failure alone must clear this, since StopRecording has not been called yet.
  EXPECT_FALSE(recorder->isRecording());
  recorder->StopRecording();  // already ended: nothing more
  Play(0.2);
  EXPECT_EQ(errors_.size(), 1u);
  if (!root) {
    EXPECT_TRUE(fs::is_empty(clips));
    fs::permissions(clips, fs::perms::owner_all);
  }
}

TEST_F(ScreenRecorderTest, ARecorderDestroyedMidClipLeavesNothing) {
  ScreenRecorder* recorder = Recorder();
  recorder->StartRecording();
  Play(0.3);
  recorder->StopRecording();
  // The stopped clip is still owned by the recorder and no frame has run since, so its notice is
  // still outstanding when the object goes. The frames after this would deliver it if it could
  // still reach the recorder.
  Destroy(&recorder->object());
  Play(0.5);
  EXPECT_TRUE(files_.empty());
  EXPECT_TRUE(errors_.empty());
  std::error_code ec;
  // Only half-written .part files are refused here; a finished clip would pass. With ec given, a
  // missing folder yields an empty loop instead of an exception.
  for (const auto& entry : fs::directory_iterator(ScreenRecorder::clipsFolder(), ec))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST_F(ScreenRecorderTest, TheNullSourceRecordsAFlatPicture) {
  auto* recorder = Object::Create("recorder")->AddComponent<ScreenRecorder>();
  auto source = std::make_unique<NullFrameSource>();
  // The recorder takes ownership below; this pointer stays valid as long as it keeps the source.
  NullFrameSource* null = source.get();
  recorder->SetFrameSource(std::move(source));
  recorder->onOutputFile.Add([this](const std::string& path) { files_.push_back(path); });
  recorder->StartRecording();
  Play(0.5, recorder);
  recorder->StopRecording();
  AwaitNotices(1);
  ASSERT_EQ(files_.size(), 1u);
  // Half a second is 30 steps, and every second one is captured.
  EXPECT_EQ(null->captures(), 15);
  auto decoder = ClipDecoder::Open(files_[0]);
  ASSERT_TRUE(decoder.ok());
  // A picture smaller than the 640 x 360 limit keeps its own size and is not enlarged.
  EXPECT_EQ(decoder.value()->width(), 64);
  EXPECT_EQ(decoder.value()->frameCount(), 15);
}

}  // namespace
}  // namespace engine
