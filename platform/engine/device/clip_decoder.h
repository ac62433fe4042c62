// ClipDecoder: reads a clip's frames as RGBA8, bottom row first (as
// textures take them), through the native h264 and mpeg4 decoders and
// libswscale.
//
// Clip files are outside input: only local files open (the demuxer may use
// the "file" protocol alone), only MP4-family containers with H.264 or
// MPEG-4 part 2 video, at most 1920 x 1080; a damaged stream is an error,
// never a crash. Any thread, one at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/result.h"

namespace engine {

class ClipDecoder {
 public:
  static constexpr int kMaxWidth = 1920;
  static constexpr int kMaxHeight = 1080;

  static Result<std::unique_ptr<ClipDecoder>> Open(const std::string& path);
  ~ClipDecoder();
  ClipDecoder(const ClipDecoder&) = delete;
  ClipDecoder& operator=(const ClipDecoder&) = delete;

  int width() const;
  int height() const;
  double frameRate() const;
  // From the container's frame count, else its length x the frame rate.
  long frameCount() const;
  double length() const;

  // The next frame into rgba (width x height x 4); false at the clip's end.
  Result<bool> Next(std::vector<std::uint8_t>& rgba);
  // Back to the first frame.
  Result<void> Rewind();

 private:
  struct State;
  explicit ClipDecoder(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace engine
