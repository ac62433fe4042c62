// Notices: what the backend tells a user (a friend request, a removal, a
// player's notification). The server hands each to the sink after its write
// committed; the realtime socket delivers them. Until one is attached, and
// for tests, the last notices are kept for the admin socket to read.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace backend::server {

// Codes below 1 are the server's own; 1 and lower may not be sent by players.
inline constexpr int kNoticeFriendRequest = -2;
inline constexpr int kNoticeFriendAccepted = -3;
inline constexpr int kNoticeFriendRemoved = 1;

struct Notice {
  std::string id;
  std::string userId;    // the recipient
  std::string subject;
  std::string content;   // a JSON object as text
  int code = 0;
  std::string senderId;  // "" for the server's own
  bool persistent = false;
  std::int64_t createTimeMs = 0;
};

nlohmann::json ToJson(const Notice& notice);

class Notices {
 public:
  using Sink = std::function<void(const Notice&)>;

  void SetSink(Sink sink);
  void Deliver(const std::vector<Notice>& notices);
  // The captured notices, oldest first; Clear empties the capture.
  std::vector<Notice> Captured() const;
  void Clear();

 private:
  static constexpr std::size_t kCaptureLimit = 10000;
  mutable std::mutex mutex_;
  Sink sink_;
  std::deque<Notice> captured_;
};

}  // namespace backend::server
