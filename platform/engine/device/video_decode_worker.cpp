/*
 * Decodes a clip on its own thread, up to kAhead frames in front of the reader. Run opens the
 * clip, reports its facts or its failure, then fills ready_ with rising frame numbers; Take
 * discards the frames before the wanted one and moves that one out. mutex_ guards ready_, stop_
 * and done_, and changed_ wakes the side that waits for room or for a frame. Both callbacks run on
 * the worker's thread.
 */
#include "platform/engine/device/video_decode_worker.h"

#include "platform/engine/device/clip_decoder.h"

namespace engine {

VideoDecodeWorker::VideoDecodeWorker(std::string path, bool loop, std::function<void(const ClipFacts&)> opened,
                                     std::function<void(const std::string&)> failed)
    : loop_(loop), opened_(std::move(opened)), failed_(std::move(failed)) {
  // Started in the body, when all members are built, because Run uses the lock and the callbacks
  // straight away.
  thread_ = std::thread([this, path = std::move(path)] { Run(path); });
}

VideoDecodeWorker::~VideoDecodeWorker() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void VideoDecodeWorker::Run(std::string path) {
  auto finish = [this] {
    std::lock_guard lock(mutex_);
    done_ = true;
    changed_.notify_all();
  };
  auto opened = ClipDecoder::Open(path);
  if (!opened.ok()) {
    failed_(opened.error().message);
    finish();
    return;
  }
  ClipDecoder& decoder = *opened.value();
  const long count = decoder.frameCount();
  opened_(ClipFacts{decoder.width(), decoder.height(), decoder.frameRate(), count, decoder.length()});
  long number = 0, in_pass = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || ready_.size() < kAhead; });
      if (stop_) break;
    }
    DecodedFrame frame;
    // Decoding happens outside the lock so that Take is not held up. Only this thread adds frames,
    // so the room found above is still there.
    auto next = decoder.Next(frame.rgba);
    if (!next.ok()) {
      failed_(next.error().message);
      break;
    }
    if (!next.value()) {
      if (in_pass < count) {
        failed_("the clip ends after " + std::to_string(in_pass) + " of its " + std::to_string(count) + " frames");
        break;
      }
      if (!loop_) break;
      if (auto rewound = decoder.Rewind(); !rewound.ok()) {
        failed_(rewound.error().message);
        break;
      }
      // number is not set back: with 60 frames, the second pass starts at 60.
      in_pass = 0;
      continue;
    }
    if (in_pass >= count) continue;  // frames beyond the count the clip gave are dropped
    frame.number = number;  // pass x count + index: every pass gives exactly count frames
    ++in_pass;
    ++number;
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(frame));
    changed_.notify_all();
  }
  finish();
}

bool VideoDecodeWorker::Take(long number, std::chrono::milliseconds patience, DecodedFrame& out) {
  std::unique_lock lock(mutex_);
  // Fixed once, so that wake-ups for other changes do not lengthen the wait.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // With 5, 6 and 7 queued and 7 wanted, 5 and 6 go, and each one dropped gives the worker room.
    while (!ready_.empty() && ready_.front().number < number) {
      ready_.pop_front();
      changed_.notify_all();
    }
    if (!ready_.empty() && ready_.front().number == number) {
      out = std::move(ready_.front());
      ready_.pop_front();
      changed_.notify_all();
      return true;
    }
    if (!ready_.empty() || done_) return false;  // skipped past, or nothing more will come
    if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
  }
}

}  // namespace engine
