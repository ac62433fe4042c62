// VideoDecodeWorker: one thread that opens a clip and decodes ahead of the
// player into at most three frames. Frames are numbered on from pass to
// pass: a looping clip rewinds and goes on counting.
//
// The worker tells what happened through two callbacks, called on its own
// thread: `opened` once the clip's facts are known, `failed` once with why
// it stopped (the worker then ends). Destroying the worker stops and joins
// its thread; no callback runs after that.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct ClipFacts {
  int width = 0, height = 0;
  double frameRate = 0;
  long frameCount = 0;
  double length = 0;
};

struct DecodedFrame {
  long number = 0;  // pass x frameCount + index
  std::vector<std::uint8_t> rgba;  // bottom row first
};

class VideoDecodeWorker {
 public:
  static constexpr std::size_t kAhead = 3;

  VideoDecodeWorker(std::string path, bool loop, std::function<void(const ClipFacts&)> opened,
                    std::function<void(const std::string&)> failed);
  ~VideoDecodeWorker();
  VideoDecodeWorker(const VideoDecodeWorker&) = delete;
  VideoDecodeWorker& operator=(const VideoDecodeWorker&) = delete;

  void SetLoop(bool loop) { loop_ = loop; }

  // The frame numbered `number`, dropping older ones; waits up to `patience`
  // for the worker to decode it. False when it has not come (or never will).
  bool Take(long number, std::chrono::milliseconds patience, DecodedFrame& out);

 private:
  void Run(std::string path);

  std::atomic<bool> loop_;
  std::function<void(const ClipFacts&)> opened_;
  std::function<void(const std::string&)> failed_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<DecodedFrame> ready_;
  bool stop_ = false;
  bool done_ = false;  // no more frames will come
  std::thread thread_;
};

}  // namespace engine
