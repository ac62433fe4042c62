// RecorderFrameSource: where the screen recorder's pictures come from.
//
// Capture asks for the frame just drawn; Collect hands over captured frames
// in order once their pixels have arrived (at once, for the oldest, when
// `wait`). Three sources: the screen as drawn (read back without waiting
// for the GPU), a null one (a flat picture, counted: no GPU needed) and the
// tests' own.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

struct CapturedFrame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // bottom row first
};

class RecorderFrameSource {
 public:
  virtual ~RecorderFrameSource() = default;
  virtual void Capture() = 0;
  virtual bool Collect(CapturedFrame& out, bool wait) = 0;
};

// The finished frame as shown on the screen (the window's back buffer before
// it is presented), through the device's asynchronous read-back. A device
// that cannot read gives no frames.
class ScreenFrameSource final : public RecorderFrameSource {
 public:
  ~ScreenFrameSource() override;
  void Capture() override;
  bool Collect(CapturedFrame& out, bool wait) override;

 private:
  struct Pending {
    std::uint64_t ticket;
    int width, height;
  };
  std::deque<Pending> pending_;
};

// A grey 64 x 36 picture per capture; counts them.
class NullFrameSource final : public RecorderFrameSource {
 public:
  int captures() const { return captures_; }
  void Capture() override { ++captures_, ++ready_; }
  bool Collect(CapturedFrame& out, bool) override {
    if (ready_ == 0) return false;
    --ready_;
    out.width = 64;
    out.height = 36;
    out.rgba.assign(64 * 36 * 4, 128);
    return true;
  }

 private:
  int captures_ = 0, ready_ = 0;
};

}  // namespace engine
