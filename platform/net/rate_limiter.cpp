#include "platform/net/rate_limiter.h"

namespace net {

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto expired = [&](Clock::time_point at) { return at <= now - window_; };
  // Now and then drop keys whose events have all expired, so the map stays
  // as large as the window's traffic and no larger.
  if (++sinceSweep_ >= 1024) {
    sinceSweep_ = 0;
    for (auto it = events_.begin(); it != events_.end();) {
      if (it->second.empty() || expired(it->second.back())) {
        it = events_.erase(it);
      } else {
        ++it;
      }
    }
  }
  auto& times = events_[key];
  while (!times.empty() && expired(times.front())) times.pop_front();
  if (static_cast<int>(times.size()) >= limit_) return false;
  times.push_back(now);
  return true;
}

bool RateLimiter::Full(const std::string& key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto found = events_.find(key);
  if (found == events_.end()) return false;
  auto& times = found->second;
  while (!times.empty() && times.front() <= now - window_) times.pop_front();
  return static_cast<int>(times.size()) >= limit_;
}

void RateLimiter::Forget(const std::string& key) {
  std::lock_guard lock(mutex_);
  events_.erase(key);
}

}  // namespace net
