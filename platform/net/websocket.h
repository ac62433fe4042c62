// WebSocket: one accepted WebSocket connection of an HttpServer route
// (HttpServer::OnUpgrade). Send and Close may be called from any thread;
// onMessage and onClose run on the server's threads, one at a time, and must
// be set in the route's `open` callback.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/http_message.h"

namespace net {

class WebSocket {
 public:
  virtual ~WebSocket() = default;
  // Text frames.
  virtual void Send(std::string text) = 0;
  virtual void Close() = 0;
  virtual const HttpRequest& request() const = 0;

  std::function<void(const std::string& text)> onMessage;
  std::function<void()> onClose;
};

struct WebSocketRoute {
  // A larger message closes the connection.
  std::size_t frameLimit = 64 * 1024;
  // A ping goes out after this long without traffic; a peer silent for two
  // intervals is dropped.
  std::chrono::milliseconds pingInterval{15000};
  // Before the upgrade: a response refuses it (for example a 401); nothing
  // lets it through.
  std::function<std::optional<HttpResponse>(const HttpRequest&)> admit;
  std::function<void(std::shared_ptr<WebSocket>)> open;
};

}  // namespace net
