// ClipEncoder: writes RGBA frames as an MP4 clip: H.264 from libx264
// (yuv420p, preset veryfast), or MPEG-4 part 2 when libavcodec has no
// libx264 (logged once). No sound track.
//
// The clip is written beside its path (".part") and renamed into place by
// Finish, so a clip that fails or is abandoned (destroyed unfinished) leaves
// no file. Any thread, one at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/result.h"

namespace engine {

class ClipEncoder {
 public:
  // width and height are rounded down to even, at least 2.
  static Result<std::unique_ptr<ClipEncoder>> Open(const std::string& path, int width, int height, int fps);
  ~ClipEncoder();
  ClipEncoder(const ClipEncoder&) = delete;
  ClipEncoder& operator=(const ClipEncoder&) = delete;

  int width() const;
  int height() const;
  int framesWritten() const;
  // "libx264" or "mpeg4".
  const char* codecName() const;

  // One frame of source_width x source_height RGBA8, bottom row first (as
  // read back), scaled to the clip's size.
  Result<void> Write(std::span<const std::uint8_t> rgba, int source_width, int source_height);
  // Flushes the encoder, ends the file and moves it into place.
  Result<void> Finish();

 private:
  struct State;
  explicit ClipEncoder(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace engine
