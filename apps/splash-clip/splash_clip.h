// The splash clip: about 3 s of shapes at 24 frames a second, 640 x 360: the
// pitch's stripes, a red and a blue disc meeting at the centre spot and a
// white ball bouncing between them.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/result.h"

namespace splash {

inline constexpr int kWidth = 640, kHeight = 360, kFramesPerSecond = 24, kFrames = 72;

// Frame `index` as RGBA8, bottom row first.
std::vector<std::uint8_t> DrawFrame(int index);
// Writes the whole clip.
engine::Result<void> WriteClip(const std::string& path);

struct MakeClipOptions {
  std::string out;
};
CLI::App* AddMakeClipCommand(CLI::App& app, MakeClipOptions& options);
int RunMakeClip(const MakeClipOptions& options, std::FILE* out, std::FILE* err);

}  // namespace splash
