/*
 * Queues one asynchronous read-back per captured frame and hands the pixels over oldest first,
 * with the size noted when the read was asked for.
 */
#include "platform/engine/device/recorder_frame_source.h"

#include "platform/engine/render/graphics.h"

namespace engine {

ScreenFrameSource::~ScreenFrameSource() {
  std::vector<std::uint8_t> dropped;
  for (const Pending& p : pending_) Graphics::device().ReadPixelsDone(p.ticket, dropped, true);
}

void ScreenFrameSource::Capture() {
  const int width = Graphics::screenWidth(), height = Graphics::screenHeight();
  if (width < 1 || height < 1) return;
  // Ticket 0 means that no read was started, so nothing is queued for this capture.
  if (std::uint64_t ticket = Graphics::device().ReadPixelsAsync(nullptr, 0, 0, width, height))
    pending_.push_back(Pending{ticket, width, height});
}

bool ScreenFrameSource::Collect(CapturedFrame& out, bool wait) {
  while (!pending_.empty()) {
    const Pending p = pending_.front();
    if (Graphics::device().ReadPixelsDone(p.ticket, out.rgba, wait)) {
      pending_.pop_front();
      out.width = p.width;
      out.height = p.height;
      return true;
    }
    // The ticket stays at the front and is tried again by the next Collect, which keeps the frames
    // in order.
    if (!wait) return false;
    pending_.pop_front();  // a read that failed outright
  }
  return false;
}

}  // namespace engine
