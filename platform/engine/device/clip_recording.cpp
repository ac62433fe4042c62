/*
 * Runs a worker thread that takes frames from a queue and feeds them to a ClipEncoder. Push and
 * Finish change the shared state under mutex_ and wake the worker through changed_; Run drains the
 * queue, then reports through done_. The encoder belongs to the worker alone and is used outside
 * the lock, so callers don't wait for encoding.
 */
#include "platform/engine/device/clip_recording.h"

#include <algorithm>

#include "platform/engine/device/clip_encoder.h"

namespace engine {

ClipRecording::ClipRecording(std::string path, int fps, std::function<void(Result<std::string>)> done)
    : path_(std::move(path)), fps_(fps), done_(std::move(done)) {
  // thread_ is declared last, so the mutex, queue and flags exist before Run starts using them.
  thread_ = std::thread([this] { Run(); });
}

ClipRecording::~ClipRecording() {
  {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool ClipRecording::Push(CapturedFrame frame) {
  std::lock_guard lock(mutex_);
  if (finishing_ || failed_ || queue_.size() >= kQueue) return false;
  queue_.push_back(std::move(frame));
  changed_.notify_all();
  return true;
}

std::size_t ClipRecording::queued() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void ClipRecording::Finish() {
  std::lock_guard lock(mutex_);
  finishing_ = true;
  changed_.notify_all();
}

void ClipRecording::Run() {
  std::unique_ptr<ClipEncoder> encoder;
  auto fail = [&](const Error& error) {
    encoder.reset();  // removes the partial file
    failed_ = true;
    // done_ runs with mutex_ held, so the destructor can't set abandoned_ midway. The callback
    // must therefore not call Push, queued or Finish, which lock the same mutex.
    std::lock_guard lock(mutex_);
    if (!abandoned_) done_(error);
  };
  for (;;) {
    CapturedFrame frame;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return abandoned_ || finishing_ || !queue_.empty(); });
      // Leaving here destroys the encoder unfinished, even with frames still queued.
      if (abandoned_) return;
      if (queue_.empty()) break;  // finishing, and everything is written
      frame = std::move(queue_.front());
      queue_.pop_front();
    }
    if (!encoder) {
      // Fit 640 x 360, never larger than the frame itself.
      const double scale = std::min({1.0, double(kMaxWidth) / frame.width, double(kMaxHeight) / frame.height});
      // A 1280 x 960 frame gives min(1, 0.5, 0.375) = 0.375, so a clip of 480 x 360.
      const int width = static_cast<int>(frame.width * scale), height = static_cast<int>(frame.height * scale);
      auto opened = ClipEncoder::Open(path_, width, height, fps_);
      if (!opened.ok()) return fail(opened.error());
      encoder = std::move(opened).value();
    }
    if (auto written = encoder->Write(frame.rgba, frame.width, frame.height); !written.ok())
      return fail(written.error());
  }
  if (!encoder) return fail(Error{"nothing was recorded"});
  if (auto finished = encoder->Finish(); !finished.ok()) return fail(finished.error());
  std::lock_guard lock(mutex_);
  if (!abandoned_) done_(path_);
}

}  // namespace engine
