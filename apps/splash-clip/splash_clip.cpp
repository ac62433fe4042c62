/*
 * Draws a short clip in software and encodes it to a video file, behind a command-line subcommand.
 * Each frame is computed from its index alone, so frames can be drawn in any order and come out
 * the same. Within a frame the order matters: background, circle line, team discs and ball are
 * painted over one another. The command handler makes the target folder, then has the frames drawn
 * and passed to the encoder one by one, and turns the result into an exit code.
 */
#include "apps/splash-clip/splash_clip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/engine/device/clip_encoder.h"

namespace splash {

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

void Disc(std::vector<std::uint8_t>& rgba, double cx, double cy, double radius, Rgb colour) {
  // Clips the disc's box to the image, with a pixel to spare for the soft edge. A disc wholly
  // outside gives an empty range: at cx -60 and radius 44, x1 is -15 while x0 is 0.
  const int x0 = std::max(0, static_cast<int>(cx - radius - 1)), x1 = std::min(kWidth - 1, static_cast<int>(cx + radius + 1));
  const int y0 = std::max(0, static_cast<int>(cy - radius - 1)), y1 = std::min(kHeight - 1, static_cast<int>(cy + radius + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Edge pixels are blended by how much of them the disc covers.
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // Full inside, none outside, with a ramp one pixel wide: for radius 16, a distance of 15.5
      // gives 1, 16 gives 0.5 and 16.5 gives 0.
      const double cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
      if (cover <= 0) continue;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      // The subtraction is done in int, so darkening works: 200 towards 50 at half cover gives
      // 125. Alpha is left alone.
      p[0] = static_cast<std::uint8_t>(p[0] + (colour.r - p[0]) * cover);
      p[1] = static_cast<std::uint8_t>(p[1] + (colour.g - p[1]) * cover);
      p[2] = static_cast<std::uint8_t>(p[2] + (colour.b - p[2]) * cover);
    }
}

// Fast at first, then slowing: 0.5 gives 0.875. Above 1 it would overshoot, so callers limit t.
double Ease(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }  // out cubic

}  // namespace

std::vector<std::uint8_t> DrawFrame(int index) {
  const double t = static_cast<double>(index) / kFramesPerSecond;  // seconds
  // Filling with 255 sets the alpha for good; the loop below overwrites only the colours.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4, 255);
  // Mown stripes, 64 px wide, and a darkening towards the edges.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      const bool light = (x / 64) % 2 == 0;
      const double dx = (x - kWidth / 2.0) / kWidth, dy = (y - kHeight / 2.0) / kHeight;
      // 1 at the centre and 0.7 in the corners, where dx and dy are both half: 1 - 0.6 * 0.5.
      const double shade = 1 - 0.6 * (dx * dx + dy * dy);
      p[0] = static_cast<std::uint8_t>((light ? 70 : 58) * shade);
      p[1] = static_cast<std::uint8_t>((light ? 150 : 128) * shade);
      p[2] = static_cast<std::uint8_t>((light ? 64 : 54) * shade);
    }
  // The centre circle's line.
  for (double a = 0; a < 2 * std::numbers::pi; a += 0.01)
    Disc(rgba, kWidth / 2.0 + 80 * std::cos(a), kHeight / 2.0 + 80 * std::sin(a), 1.5, Rgb{235, 240, 235});
  // The teams come in from the sides over the first 1.5 s.
  const double come = Ease(std::min(1.0, t / 1.5));
  // The centre runs from -60, out of sight, to 200, reached at frame 36; the blue disc mirrors it
  // from 700 to 440.
  Disc(rgba, -60 + come * 260, kHeight / 2.0, 44, Rgb{224, 50, 43});
  Disc(rgba, kWidth + 60 - come * 260, kHeight / 2.0, 44, Rgb{42, 95, 224});
  // The ball bounces on the centre line, smaller bounces as it settles.
  const double bounce = std::fabs(std::sin(t * 2.2 * std::numbers::pi)) * 110 * std::exp(-t * 0.6);
  // Rows start at the bottom, so adding bounce lifts the ball; it rests at y 160.
  Disc(rgba, kWidth / 2.0, kHeight / 2.0 - 20 + bounce, 16, Rgb{250, 250, 250});
  return rgba;
}

engine::Result<void> WriteClip(const std::string& path) {
  auto encoder = engine::ClipEncoder::Open(path, kWidth, kHeight, kFramesPerSecond);
  if (!encoder.ok()) return encoder.error();
  // The first failed write ends the clip without Finish and hands its error to the caller.
  for (int i = 0; i < kFrames; ++i)
    if (auto written = encoder.value()->Write(DrawFrame(i), kWidth, kHeight); !written.ok()) return written;
  return encoder.value()->Finish();
}

CLI::App* AddMakeClipCommand(CLI::App& app, MakeClipOptions& options) {
  auto* command = app.add_subcommand("make-clip", "Draw the splash clip (3 s of shapes, 640x360 at 24 fps) into an MP4 file");
  // The parser writes into options later, so options must outlive the parse.
  command->add_option("--out", options.out, "The MP4 file to write")->required();
  return command;
}

int RunMakeClip(const MakeClipOptions& options, std::FILE* out, std::FILE* err) {
  std::error_code ec;
  const std::filesystem::path path(options.out);
  // A bare file name has no parent to create. Passing ec keeps the call from throwing, and a
  // folder that already exists is no error.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (auto written = WriteClip(options.out); !written.ok()) {
    std::fprintf(err, "turfstorm make-clip: %s\n", written.error().message.c_str());
    return 1;
  }
  std::fprintf(out, "%s: %d frames, %dx%d at %d fps\n", options.out.c_str(), kFrames, kWidth, kHeight, kFramesPerSecond);
  return 0;
}

}  // namespace splash
