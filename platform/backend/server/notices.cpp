/*
 * Keeps a bounded capture of notices and passes each one on to a single sink, with one mutex over
 * both the sink and the capture.
 */
#include "platform/backend/server/notices.h"

namespace backend::server {

nlohmann::json ToJson(const Notice& notice) {
  return {{"id", notice.id},       {"user_id", notice.userId},     {"subject", notice.subject},
          {"content", notice.content}, {"code", notice.code},     {"sender_id", notice.senderId},
          {"persistent", notice.persistent}, {"create_time_ms", notice.createTimeMs}};
}

void Notices::SetSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void Notices::Deliver(const std::vector<Notice>& notices) {
  Sink sink;
  {
    std::lock_guard lock(mutex_);
    // The copy is called after the lock is released, so a sink may call back into this object
    // without deadlock. An old sink can therefore still be running when SetSink returns.
    sink = sink_;
    for (const Notice& notice : notices) {
      captured_.push_back(notice);
      if (captured_.size() > kCaptureLimit) captured_.pop_front();
    }
  }
  if (sink) {
    for (const Notice& notice : notices) sink(notice);
  }
}

std::vector<Notice> Notices::Captured() const {
  std::lock_guard lock(mutex_);
  return {captured_.begin(), captured_.end()};
}

void Notices::Clear() {
  std::lock_guard lock(mutex_);
  captured_.clear();
}

}  // namespace backend::server
