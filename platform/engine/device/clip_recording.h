// ClipRecording: one clip being written by a worker thread. Frames wait in a
// bounded queue; when the encoder falls behind a frame is dropped (Push
// answers false). The clip's size is the first frame's, scaled down to fit
// 640 x 360.
//
// Finish asks the worker to write what is queued and end the clip; `done`
// then runs once on the worker's thread with the clip's path or why it
// failed. A failure while recording also runs `done` (and the worker stops
// taking frames). Destroying the recording stops the worker: an unfinished
// clip leaves no file and `done` does not run afterwards.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/device/recorder_frame_source.h"
#include "platform/engine/result.h"

namespace engine {

class ClipRecording {
 public:
  static constexpr std::size_t kQueue = 6;
  static constexpr int kMaxWidth = 640, kMaxHeight = 360;

  ClipRecording(std::string path, int fps, std::function<void(Result<std::string>)> done);
  ~ClipRecording();
  ClipRecording(const ClipRecording&) = delete;
  ClipRecording& operator=(const ClipRecording&) = delete;

  bool Push(CapturedFrame frame);
  void Finish();
  bool failed() const { return failed_; }
  // Frames waiting for the encoder.
  std::size_t queued();

 private:
  void Run();

  const std::string path_;
  const int fps_;
  std::function<void(Result<std::string>)> done_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<CapturedFrame> queue_;
  bool finishing_ = false, abandoned_ = false;
  std::atomic<bool> failed_ = false;
  std::thread thread_;
};

}  // namespace engine
