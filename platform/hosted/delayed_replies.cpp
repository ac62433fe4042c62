#include "platform/hosted/delayed_replies.h"

namespace hosted {

DelayedReplies::DelayedReplies() {
  thread_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (stopping_ && queue_.empty()) return;
      if (queue_.empty()) {
        wake_.wait(lock);
        continue;
      }
      auto first = queue_.begin();
      if (!stopping_ && first->first > Clock::now()) {
        wake_.wait_until(lock, first->first);
        continue;
      }
      auto action = std::move(first->second);
      queue_.erase(first);
      lock.unlock();
      action();
      lock.lock();
    }
  });
}

DelayedReplies::~DelayedReplies() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DelayedReplies::After(std::chrono::milliseconds delay, std::function<void()> action) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace(Clock::now() + delay, std::move(action));
  }
  wake_.notify_all();
}

}  // namespace hosted
