// Clips written by the encoder read back through the decoder; files that are
// not clips fail cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/device/clip_decoder.h"
#include "platform/engine/device/clip_encoder.h"
#include "platform/engine/device/video_test_support.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A clip of `frames` frames whose square moves 4 px right per frame.
void WriteSquareClip(const std::string& path, int frames, int width = 160, int height = 96) {
  // A failed ASSERT leaves only this helper, not the test that called it; the test then meets the
  // missing clip at its own checks.
  auto encoder = ClipEncoder::Open(path, width, height, 30);
  ASSERT_TRUE(encoder.ok()) << encoder.error().message;
  for (int i = 0; i < frames; ++i) {
    auto frame = testing::SquareFrame(width, height, 8 + 4 * i, 30, 16);
    ASSERT_TRUE(encoder.value()->Write(frame, width, height).ok());
  }
  ASSERT_TRUE(encoder.value()->Finish().ok());
}

TEST(ClipCodecTest, AClipReadsBackFrameByFrame) {
  testing::TempDir dir;
  const std::string path = dir / "clip.mp4";
  WriteSquareClip(path, 30);
  EXPECT_TRUE(fs::exists(path));
  // The encoder writes under the ".part" name and renames in Finish, so a finished clip leaves no
  // such file.
  EXPECT_FALSE(fs::exists(path + ".part"));

  auto decoder = ClipDecoder::Open(path);
  ASSERT_TRUE(decoder.ok()) << decoder.error().message;
  ClipDecoder& d = *decoder.value();
  EXPECT_EQ(d.width(), 160);
  EXPECT_EQ(d.height(), 96);
  EXPECT_DOUBLE_EQ(d.frameRate(), 30);
  EXPECT_EQ(d.frameCount(), 30);
  // 30 frames at 30 a second last 1 s; the tolerance is a little more than one frame (0.033 s).
  EXPECT_NEAR(d.length(), 1.0, 0.04);
  // The second pass starts from a decoder that has reached its end, so Rewind must also bring it
  // out of that state.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::uint8_t> rgba;
    int n = 0;
    for (;;) {
      auto next = d.Next(rgba);
      ASSERT_TRUE(next.ok()) << next.error().message;
      if (!next.value()) break;
      double cx, cy;
      testing::BrightCentre(rgba, 160, 96, cx, cy);
      // A 16 px square from x covers x to x + 15, so its centre is x + 7.5. The codec is lossy,
      // but 1.5 px is less than half the 4 px step, so a skipped or repeated frame still fails.
      EXPECT_NEAR(cx, 8 + 4 * n + 7.5, 1.5) << "frame " << n;
      // Rows in the wrong order would put the centre at 95 - 37.5 = 57.5 instead of 37.5.
      EXPECT_NEAR(cy, 30 + 7.5, 1.5) << "frame " << n;  // rows bottom first, as drawn
      ++n;
    }
    EXPECT_EQ(n, 30);
    ASSERT_TRUE(d.Rewind().ok());
  }
}

TEST(ClipCodecTest, WhatIsNotAPlayableClipFailsToOpen) {
  testing::TempDir dir;
  const std::string good = dir / "good.mp4";
  WriteSquareClip(good, 10);
  std::ifstream in(good, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto write = [&](const std::string& name, const std::string& content) {
    // The stream is a temporary that closes at the end of the statement, so the content is on disk
    // before the path is returned.
    std::ofstream(dir / name, std::ios::binary) << content;
    return dir / name;
  };
  std::string garbled = bytes;
  // Spoils only the first 64 bytes, where the container is recognised; the rest stays as the
  // encoder wrote it.
  for (std::size_t i = 0; i < 64 && i < garbled.size(); ++i) garbled[i] = static_cast<char>(0xA5 ^ i);
  struct Row {
    const char* what;
    std::string path;
  } rows[] = {
      {"missing", dir / "none.mp4"},
      {"empty", write("empty.mp4", "")},
      {"truncated", write("truncated.mp4", bytes.substr(0, bytes.size() / 2))},
      {"garbled", write("garbled.mp4", garbled)},
      {"text", write("notes.mp4", "not a clip at all\n")},
      {"another protocol", "http://127.0.0.1:9/clip.mp4"},
      {"a folder", dir.path()},
  };
  // The truncated clip has lost its end, where the muxer puts the index when it writes the
  // trailer. The row with a network address is taken as a local file name, because Open puts
  // "file:" in front.
  for (const Row& row : rows) {
    auto decoder = ClipDecoder::Open(row.path);
    EXPECT_FALSE(decoder.ok()) << row.what;
  }

  // Above 1920 x 1080.
  const std::string big = dir / "big.mp4";
  // 1924 is even, so the encoder keeps it as it is, and it has no upper limit of its own; only the
  // decoder refuses the size.
  WriteSquareClip(big, 1, 1924, 1080);
  auto decoder = ClipDecoder::Open(big);
  ASSERT_FALSE(decoder.ok());
  EXPECT_NE(decoder.error().message.find("above 1920 x 1080"), std::string::npos) << decoder.error().message;
}

TEST(ClipCodecTest, AnAbandonedOrFailedClipLeavesNoFile) {
  testing::TempDir dir;
  const std::string path = dir / "abandoned.mp4";
  {
    // The inner scope destroys the encoder without a Finish, which must remove the partial file.
    auto encoder = ClipEncoder::Open(path, 64, 64, 30);
    ASSERT_TRUE(encoder.ok());
    auto frame = testing::SquareFrame(64, 64, 0, 0, 8);
    ASSERT_TRUE(encoder.value()->Write(frame, 64, 64).ok());
    // The frame holds 64 * 64 * 4 = 16384 bytes, while 128 x 64 would need 32768.
    EXPECT_FALSE(encoder.value()->Write(frame, 128, 64).ok());  // too few bytes
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // The output file cannot be created in a folder that does not exist, and Open makes no folder
  // for it.
  EXPECT_FALSE(ClipEncoder::Open(dir / "no-such-folder/clip.mp4", 64, 64, 30).ok());
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace engine
