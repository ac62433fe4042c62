// HttpServer: the HTTP/1.1 server under all three servers, on Boost.Beast.
//
// It listens on 127.0.0.1 only (port 0 picks a free port), with `threads`
// threads. Routes answer through a Reply that may be called from any thread
// later (a database commit, say); a connection reads its next request (keep-
// alive) once the reply is written. Bodies over the limit get 413. Every
// request leaves one log line: method, target through RedactUrl, status and
// milliseconds; never bodies or headers. GET /health answers {"ok": true}.
// Stop() stops accepting and lets replies in flight finish.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/any_io_executor.hpp>

#include "platform/engine/result.h"
#include "platform/net/http_message.h"
#include "platform/net/websocket.h"

namespace net {

struct HttpServerOptions {
  std::string name = "server";  // the log tag
  std::string address = "127.0.0.1";
  std::uint16_t port = 0;
  int threads = 1;
  std::size_t bodyLimit = 64 * 1024;
  bool logRequests = true;
};

class HttpServer {
 public:
  using Reply = std::function<void(HttpResponse)>;
  using Handler = std::function<void(const HttpRequest&, Reply)>;
  using SyncHandler = std::function<HttpResponse(const HttpRequest&)>;

  explicit HttpServer(HttpServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Before Start(). A path ending in '*' matches every path with that prefix;
  // the first matching route wins. A path with no route gives 404, a path
  // whose routes take other methods 405.
  void Handle(const std::string& method, const std::string& path, Handler handler);
  void Handle(const std::string& method, const std::string& path, SyncHandler handler);
  void OnUpgrade(const std::string& path, WebSocketRoute route);
  // Before Start(): bodies of requests to `path` (matched as in Handle) may
  // be up to `limit` bytes instead of the options' bodyLimit.
  void LimitBody(const std::string& path, std::size_t limit);

  // Binds and starts the threads. Refuses any address but 127.0.0.1.
  engine::Result<void> Start();
  std::uint16_t port() const;
  // The server's threads, for work that should run beside its sockets (a
  // strand of them, say): posting from there to a socket wakes no thread.
  boost::asio::any_io_executor executor() const;
  // Waits up to `graceSeconds` for replies in flight.
  void Stop(double graceSeconds = 10);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace net
