// AdminSocket: a server's control line for tests and operators, a Unix
// socket (mode 0600, so only the server's user reaches it) that answers each
// JSON line with one JSON line. A bad line gets {"error": ...}.
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/result.h"

namespace net {

class AdminSocket {
 public:
  using Handler = std::function<nlohmann::json(const nlohmann::json& command)>;

  // Replaces a stale socket file at `path`. The handler runs on the socket's
  // own thread.
  static engine::Result<std::unique_ptr<AdminSocket>> Open(const std::string& path, Handler handler);
  ~AdminSocket();
  AdminSocket(const AdminSocket&) = delete;
  AdminSocket& operator=(const AdminSocket&) = delete;

  // Client side: sends one command and reads its answer.
  static engine::Result<nlohmann::json> Call(const std::string& path, const nlohmann::json& command,
                                             double timeoutSeconds = 10);

 private:
  AdminSocket() = default;
  void Serve();
  void Answer(int client);

  std::string path_;
  Handler handler_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace net
