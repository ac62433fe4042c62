// WebSocket: one accepted WebSocket connection of an HttpServer route
// (HttpServer::OnUpgrade). Send, Close and Drop may be called from any
// thread; frames leave in the order of the Send calls. onMessage and onClose
// run on the server's threads, one at a time, and must be set in the route's
// `open` callback.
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
  // A text frame. `written` runs (on a server thread) once the frame was
  // written to the connection, and never when it was not.
  virtual void Send(std::string text, std::function<void()> written) = 0;
  void Send(std::string text) { Send(std::move(text), nullptr); }
  // Closes with the closing handshake once the frames already sent are out.
  virtual void Close() = 0;
  // Breaks the connection at once, without a closing handshake.
  virtual void Drop() = 0;
  virtual const HttpRequest& request() const = 0;

  std::function<void(const std::string& text)> onMessage;
  std::function<void()> onClose;
};

struct WebSocketRoute {
  // A larger message closes the connection (close code 1009).
  std::size_t frameLimit = 64 * 1024;
  // A ping goes out every interval; a peer from which nothing (no frame, no
  // pong) arrived for `silentIntervals` intervals in a row is dropped.
  std::chrono::milliseconds pingInterval{15000};
  int silentIntervals = 2;
  // Before the upgrade: a response refuses it (for example a 401); nothing
  // lets it through.
  std::function<std::optional<HttpResponse>(const HttpRequest&)> admit;
  std::function<void(std::shared_ptr<WebSocket>)> open;
};

}  // namespace net
