// RateLimiter: at most `limit` events per key in any `window` (a sliding
// window). The caller passes the time, so a server's clock offset applies.
// Safe from any thread.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace net {

class RateLimiter {
 public:
  using Clock = std::chrono::system_clock;

  RateLimiter(int limit, std::chrono::seconds window) : limit_(limit), window_(window) {}

  // Counts the event and gives true, or gives false (and counts nothing)
  // when the key already had `limit` events in the window.
  bool Allow(const std::string& key, Clock::time_point now);
  // True when the key already had `limit` events in the window; counts nothing
  // (for limits on failures, checked before the attempt).
  bool Full(const std::string& key, Clock::time_point now);
  void Forget(const std::string& key);

 private:
  int limit_;
  std::chrono::seconds window_;
  std::mutex mutex_;
  std::map<std::string, std::deque<Clock::time_point>> events_;
  int sinceSweep_ = 0;
};

}  // namespace net
