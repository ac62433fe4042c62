// DelayedReplies: runs each queued action at its time on a thread of its own
// (the admin switch that delays a route's replies).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace hosted {

class DelayedReplies {
 public:
  DelayedReplies();
  // Runs what is still queued at once.
  ~DelayedReplies();
  DelayedReplies(const DelayedReplies&) = delete;
  DelayedReplies& operator=(const DelayedReplies&) = delete;

  void After(std::chrono::milliseconds delay, std::function<void()> action);

 private:
  using Clock = std::chrono::steady_clock;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<Clock::time_point, std::function<void()>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace hosted
