/*
 * Accepts connections, parses HTTP requests on them and hands these to a route or to a WebSocket
 * session. A connection lives on its own strand as a chain of callbacks: Read takes header and
 * body, OnRead picks the route, the route's reply comes back through Core::Post, and Write sends
 * it, then reads again or closes. Core holds the io_context and the state the sessions share; its
 * mutex guards the open flag and the count of requests in flight that Stop waits on. Routes,
 * upgrades and body limits are read without a lock, so they must be complete before Start.
 */
#include "platform/net/http_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/engine/log.h"
#include "platform/net/redact.h"

namespace net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

struct Route {
  std::string method;
  std::string path;
  HttpServer::Handler handler;
};

struct BodyLimit {
  std::string path;
  std::size_t limit;
};

struct UpgradeRoute {
  std::string path;
  WebSocketRoute route;
};

bool PathMatches(const std::string& pattern, const std::string& path) {
  if (!pattern.empty() && pattern.back() == '*') return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return pattern == path;
}

// Bounds a whole step, not a single packet: one span for waiting for and reading a request, header
// and body together, and another for writing its reply.
constexpr auto kIdle = std::chrono::seconds(30);

}  // namespace

struct HttpServer::Core : std::enable_shared_from_this<HttpServer::Core> {
  HttpServerOptions options;
  asio::io_context io;
  // Keeps the threads running while a route's reply is pending and nothing
  // else is queued (after the acceptor closed, say).
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::optional<tcp::acceptor> acceptor;
  std::vector<Route> routes;
  std::vector<UpgradeRoute> upgrades;
  std::vector<BodyLimit> bodyLimits;
  std::vector<std::thread> threads;
  std::uint16_t port = 0;

  // Replies may come from other threads after the server stopped: they post
  // only while `open` holds, under the mutex.
  std::mutex mutex;
  std::condition_variable idle;
  bool open = false;
  // Requests begun and not yet ended. A BeginRequest is matched by one EndRequest, from Write's
  // completion, from a reply that could not be queued, or from a reply dropped unanswered; a path
  // that misses it makes Stop wait out its grace period.
  int inFlight = 0;
  std::atomic<bool> stopping{false};

  void Accept();
  void LogRequest(const std::string& method, const std::string& target, int status,
                  std::chrono::steady_clock::time_point start) {
    if (!options.logRequests) return;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char line[64];
    std::snprintf(line, sizeof line, " %d %.1f ms", status, ms);
    engine::Log::Info("[" + options.name + "] " + method + " " + RedactUrl(target) + line);
  }
  // True when the work was queued.
  bool Post(const asio::any_io_executor& executor, std::function<void()> work) {
    // Queuing happens under the lock, so Stop cannot clear `open` between the check and the post.
    std::lock_guard lock(mutex);
    if (!open) return false;
    asio::post(executor, std::move(work));
    return true;
  }
  void BeginRequest() {
    std::lock_guard lock(mutex);
    ++inFlight;
  }
  void EndRequest() {
    std::lock_guard lock(mutex);
    if (--inFlight == 0) idle.notify_all();
  }
};

namespace {

// One upgraded connection. Its handlers and the work sent through OnStrand run on the connection's
// strand, so the mutable fields need no lock even though Send, Close and Drop may be called from
// other threads. The pending read holds a shared pointer that keeps the session alive; when that
// read fails, Closed ends the session.
class SocketSession : public WebSocket, public std::enable_shared_from_this<SocketSession> {
 public:
  SocketSession(tcp::socket socket, HttpRequest request, std::weak_ptr<HttpServer::Core> core)
      : ws_(std::move(socket)), pings_(ws_.get_executor()), request_(std::move(request)), core_(std::move(core)) {}

  void Accept(http::request<http::string_body> upgrade, const WebSocketRoute& route) {
    ws_.read_message_max(route.frameLimit);
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = std::chrono::seconds(10);
    // Pings and silence are this session's own timer's (Tick).
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    ws_.set_option(timeouts);
    pingInterval_ = route.pingInterval;
    // At least one: with 0 the first tick would find 0 >= 0 and break a connection that had just
    // been heard from.
    silentIntervals_ = std::max(1, route.silentIntervals);
    // Pings, pongs and close frames arrive here, not in Read's handler, and count as a sign of
    // life too. Capturing `this` is enough because the callback is stored in ws_, a member.
    ws_.control_callback([this](websocket::frame_type, beast::string_view) { heard_ = true; });
    auto open = route.open;
    ws_.async_accept(upgrade, [self = shared_from_this(), open](beast::error_code ec) {
      if (ec) return;
      // Called before the first Read, so that the route can set onMessage and onClose before a
      // frame is delivered.
      if (open) open(self);
      self->Read();
      self->ArmTick();
    });
  }

  void Send(std::string text, std::function<void()> written) override {
    OnStrand([text = std::move(text), written = std::move(written)](SocketSession& self) mutable {
      self.Queue(Outgoing{std::move(text), std::move(written), false});
    });
  }

  void Close() override {
    OnStrand([](SocketSession& self) {
      if (self.closing_) return;
      // From here Queue refuses new frames, while those already in the outbox still go out;
      // WriteNext closes after the last. The ticks go on, so a peer that does not answer the close
      // is broken off after the silent intervals.
      self.closing_ = true;
      if (self.outbox_.empty()) self.CloseNow();
    });
  }

  void Drop() override {
    OnStrand([](SocketSession& self) { self.Break(); });
  }

  const HttpRequest& request() const override { return request_; }

 private:
  struct Outgoing {
    std::string text;
    std::function<void()> written;
    bool ping = false;
  };

  template <class Work>
  void OnStrand(Work work) {
    // Weak, so that queued work does not prolong the session; if the session or the server is gone
    // by then, the work is dropped without notice and Send's `written` is not called.
    std::weak_ptr<SocketSession> weak = weak_from_this();
    auto core = core_.lock();
    if (!core) return;
    core->Post(ws_.get_executor(), [weak, work = std::move(work)]() mutable {
      if (auto self = weak.lock()) work(*self);
    });
  }

  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) {
        self->Closed();
        return;
      }
      self->heard_ = true;
      std::string text = beast::buffers_to_string(self->buffer_.data());
      // Empties the buffer; the next message would otherwise be appended to this one.
      self->buffer_.consume(self->buffer_.size());
      if (self->onMessage) self->onMessage(text);
      self->Read();
    });
  }

  // Every interval: a ping, and the count of intervals in which nothing came.
  void ArmTick() {
    pings_.expires_after(pingInterval_);
    pings_.async_wait([weak = weak_from_this()](beast::error_code ec) {
      auto self = weak.lock();
      if (ec || !self || self->ended_) return;
      // With silentIntervals 2 and nothing heard, the ticks count 1, then 2, and the second breaks
      // the connection; anything heard in between sets the count back to 0.
      self->silent_ = self->heard_ ? 0 : self->silent_ + 1;
      self->heard_ = false;
      if (self->silent_ >= self->silentIntervals_) return self->Break();
      if (!self->closing_) self->Queue(Outgoing{{}, nullptr, true});
      self->ArmTick();
    });
  }

  void Queue(Outgoing frame) {
    if (closing_ || ended_) return;
    outbox_.push_back(std::move(frame));
    // A size of 1 means nothing was being written. Otherwise the completion of the running write
    // picks this frame up.
    if (outbox_.size() == 1) WriteNext();
  }

  // One write at a time, pings among the frames, so that no two of Beast's
  // write operations overlap.
  void WriteNext() {
    auto done = [self = shared_from_this()](beast::error_code ec, std::size_t = 0) {
      // After a failed write the frame stays at the front, so the outbox does not look idle and no
      // further write starts; `written` is not called for it.
      if (ec) return;
      auto written = std::move(self->outbox_.front().written);
      self->outbox_.pop_front();
      if (written) written();
      if (!self->outbox_.empty()) {
        self->WriteNext();
      } else if (self->closing_) {
        self->CloseNow();
      }
    };
    if (outbox_.front().ping) {
      ws_.async_ping({}, [done](beast::error_code ec) { done(ec); });
      return;
    }
    ws_.text(true);
    // The buffer just points at the text, which is why the frame stays in the outbox until the
    // write completes; appending to a deque does not move its elements.
    ws_.async_write(asio::buffer(outbox_.front().text), done);
  }

  void CloseNow() {
    ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
  }

  // Closes the TCP socket without a WebSocket close frame. The pending read fails as a result and
  // runs Closed, so onClose is still called.
  void Break() {
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ec);
    beast::get_lowest_layer(ws_).socket().close(ec);
  }

  void Closed() {
    if (ended_) return;
    ended_ = true;
    pings_.cancel();
    if (onClose) onClose();
    // Callbacks that captured a shared pointer to this session would keep it alive in a cycle, so
    // both are let go.
    onMessage = nullptr;
    onClose = nullptr;
  }

  websocket::stream<beast::tcp_stream> ws_;
  asio::steady_timer pings_;
  HttpRequest request_;
  // Weak: the session lives in the server's own queue, which must not keep
  // the server alive.
  std::weak_ptr<HttpServer::Core> core_;
  beast::flat_buffer buffer_;
  std::deque<Outgoing> outbox_;
  std::chrono::milliseconds pingInterval_{15000};
  int silentIntervals_ = 2;
  int silent_ = 0;
  bool heard_ = false;
  bool closing_ = false;
  bool ended_ = false;
};

// One HTTP connection, handling one request at a time. It stays alive through the shared pointer
// in its pending operation or in an unanswered reply, and is destroyed once neither is left.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, HttpServer::Core& core) : stream_(std::move(socket)), core_(core) {
    beast::error_code ec;
    auto endpoint = stream_.socket().remote_endpoint(ec);
    if (!ec) remote_ = endpoint.address().to_string();
  }

  void Read() {
    if (core_.stopping) return Shut();
    // A Beast parser serves a single message, so each request gets a new one. buffer_ is kept,
    // because it may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(16 * 1024);
    // The route is unknown until the header is read, so the widest limit applies first. With 64
    // KiB by default and 1 MiB for one path, a declared 100 KiB passes here and is refused below
    // unless it is for that path.
    parser_->body_limit(LargestBodyLimit());
    stream_.expires_after(kIdle);
    // The header first: the body's limit depends on the route.
    http::async_read_header(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->OnRead(ec);
      std::size_t limit = self->BodyLimitFor(std::string(self->parser_->get().target()));
      // The parser checks a declared length against its limit only while it
      // reads the header, so a length declared over this route's is refused here.
      auto declared = self->parser_->content_length();
      if (declared && *declared > limit) return self->OnRead(http::error::body_limit);
      // Covers a chunked body, which declares no length.
      self->parser_->body_limit(limit);
      http::async_read(self->stream_, self->buffer_, *self->parser_,
                       [self](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    });
  }

 private:
  std::size_t LargestBodyLimit() const {
    std::size_t largest = core_.options.bodyLimit;
    for (const auto& limit : core_.bodyLimits) largest = std::max(largest, limit.limit);
    return largest;
  }

  std::size_t BodyLimitFor(const std::string& target) const {
    std::string path = target.substr(0, target.find('?'));
    for (const auto& limit : core_.bodyLimits) {
      if (PathMatches(limit.path, path)) return limit.limit;
    }
    return core_.options.bodyLimit;
  }

  void OnRead(beast::error_code ec) {
    // Taken once the request has been read, so the logged time covers the handling and the writing
    // of the reply, not the upload.
    start_ = std::chrono::steady_clock::now();
    if (ec == http::error::body_limit) {
      auto& header = parser_->get();
      method_ = std::string(header.method_string());
      target_ = std::string(header.target());
      // The rest of the body may still be unread and would be taken for the next request.
      keepAlive_ = false;
      core_.BeginRequest();
      Write(HttpResponse::Json(413, {{"error", {{"status", 413}, {"message", "the request body is too large"}}}}));
      return;
    }
    if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::connection_reset ||
        ec == asio::error::operation_aborted || ec == asio::error::eof) {
      return Shut();
    }
    if (ec) {
      // A request that does not parse as HTTP.
      method_ = "-";
      target_ = "-";
      keepAlive_ = false;
      core_.BeginRequest();
      Write(HttpResponse::Json(400, {{"error", {{"status", 400}, {"message", "malformed HTTP request"}}}}));
      return;
    }
    http::request<http::string_body> message = parser_->release();
    method_ = std::string(message.method_string());
    target_ = std::string(message.target());
    keepAlive_ = message.keep_alive();

    HttpRequest request;
    request.method = method_;
    request.url = target_;
    request.remote = remote_;
    for (const auto& field : message) request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    request.body = std::move(message.body());

    if (websocket::is_upgrade(message)) {
      for (const auto& upgrade : core_.upgrades) {
        if (!PathMatches(upgrade.path, request.Path())) continue;
        if (upgrade.route.admit) {
          if (auto refusal = upgrade.route.admit(request)) {
            keepAlive_ = false;
            core_.BeginRequest();
            Write(std::move(*refusal));
            return;
          }
        }
        core_.LogRequest(method_, target_, 101, start_);
        stream_.expires_never();
        auto socket = std::make_shared<SocketSession>(stream_.release_socket(), std::move(request), core_.shared_from_this());
        socket->Accept(std::move(message), upgrade.route);
        return;
      }
    }

    const Route* route = nullptr;
    bool pathKnown = false;
    for (const auto& candidate : core_.routes) {
      if (!PathMatches(candidate.path, request.Path())) continue;
      // A matching path with another method leads to 405; the search goes on, since a later route
      // may take this method.
      pathKnown = true;
      if (candidate.method == method_) {
        route = &candidate;
        break;
      }
    }
    core_.BeginRequest();
    if (!route) {
      int status = pathKnown ? 405 : 404;
      Write(HttpResponse::Json(status, {{"error", {{"status", status}, {"message", pathKnown ? "method not allowed" : "not found"}}}}));
      return;
    }
    // The reply holds the connection until it is called, and the server's
    // core, so that it can still post after the server stopped. A reply
    // dropped unanswered ends the request (the connection closes).
    // The core is declared first so that it is released last: a reply that
    // outlives the server may hold the core's last reference, and the
    // session's timers must go before the io_context that serves them.
    struct Pending {
      std::shared_ptr<HttpServer::Core> core;
      std::shared_ptr<HttpSession> session;
      std::atomic<bool> answered{false};
      ~Pending() {
        if (!answered) core->EndRequest();
      }
    };
    auto pending = std::make_shared<Pending>();
    pending->session = shared_from_this();
    pending->core = core_.shared_from_this();
    HttpServer::Reply reply = [pending](HttpResponse response) {
      // Just the first reply counts. That also covers a handler that replies and then throws: the
      // 500 below is ignored.
      if (pending->answered.exchange(true)) return;
      auto self = pending->session;
      bool queued = pending->core->Post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
        self->Write(std::move(response));
      });
      // The server has stopped: nothing will be written, but the count must still go down.
      if (!queued) pending->core->EndRequest();
    };
    try {
      route->handler(request, reply);
    } catch (const std::exception& e) {
      engine::Log::Error("[" + core_.options.name + "] " + method_ + " " + RedactUrl(target_) + " failed: " + e.what());
      reply(HttpResponse::Json(500, {{"error", {{"status", 500}, {"message", "internal error"}}}}));
    }
  }

  void Write(HttpResponse response) {
    auto message = std::make_shared<http::response<http::string_body>>();
    message->version(11);
    message->result(static_cast<unsigned>(response.status));
    message->set(http::field::server, "turfstorm");
    for (const auto& [name, value] : response.headers) message->set(name, value);
    message->body() = std::move(response.body);
    bool keep = keepAlive_ && !core_.stopping;
    message->keep_alive(keep);
    message->prepare_payload();
    int status = response.status;
    stream_.expires_after(kIdle);
    http::async_write(stream_, *message, [self = shared_from_this(), message, keep, status](beast::error_code ec, std::size_t) {
      // Logged before EndRequest, so that a Stop that sees the count reach 0 returns after the
      // line is written.
      self->core_.LogRequest(self->method_, self->target_, status, self->start_);
      self->core_.EndRequest();
      if (ec) return self->Shut();
      if (keep) return self->Read();
      self->Drain();
    });
  }

  // After a reply that ends the connection (a body too large, say), read
  // what the peer still sends before closing, so it sees the reply rather
  // than a reset.
  void Drain() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.expires_after(std::chrono::seconds(2));
    drain_.resize(64 * 1024);
    // The timer starts anew with each pass: two seconds without data, or the peer's end of stream,
    // closes the connection.
    stream_.async_read_some(asio::buffer(drain_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->Shut();
      self->Drain();
    });
  }

  void Shut() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  HttpServer::Core& core_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string remote_, method_, target_;
  std::vector<char> drain_;
  bool keepAlive_ = false;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

void HttpServer::Core::Accept() {
  // The new socket gets a strand of its own, which keeps one connection's handlers from running at
  // the same time on several threads.
  acceptor->async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
    if (stopping || !acceptor->is_open()) return;
    if (!ec) {
      socket.set_option(tcp::no_delay(true), ec);
      std::make_shared<HttpSession>(std::move(socket), *this)->Read();
    }
    Accept();
  });
}

HttpServer::HttpServer(HttpServerOptions options) : core_(std::make_shared<Core>()) {
  core_->options = std::move(options);
  // Registered first, and the first match wins, so a later GET /health route is not reached.
  Handle("GET", "/health", SyncHandler([](const HttpRequest&) { return HttpResponse::Json(200, {{"ok", true}}); }));
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Handle(const std::string& method, const std::string& path, Handler handler) {
  core_->routes.push_back({method, path, std::move(handler)});
}

void HttpServer::Handle(const std::string& method, const std::string& path, SyncHandler handler) {
  Handle(method, path, Handler([handler = std::move(handler)](const HttpRequest& request, Reply reply) {
           reply(handler(request));
         }));
}

void HttpServer::LimitBody(const std::string& path, std::size_t limit) {
  core_->bodyLimits.push_back({path, limit});
}

void HttpServer::OnUpgrade(const std::string& path, WebSocketRoute route) {
  core_->upgrades.push_back({path, std::move(route)});
}

engine::Result<void> HttpServer::Start() {
  Core& core = *core_;
  if (core.options.address != "127.0.0.1")
    return engine::Error{"refusing to listen on " + core.options.address + ": servers listen on 127.0.0.1 only"};
  if (core.options.threads < 1) return engine::Error{"a server needs at least one thread"};
  beast::error_code ec;
  tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), core.options.port);
  core.acceptor.emplace(core.io);
  core.acceptor->open(endpoint.protocol(), ec);
  // A failing step leaves `ec` set and skips the rest, so the message below names the first cause.
  // Address reuse lets a restarted server bind while old connections linger in TIME_WAIT.
  if (!ec) core.acceptor->set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) core.acceptor->bind(endpoint, ec);
  if (!ec) core.acceptor->listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return engine::Error{"cannot listen on 127.0.0.1:" + std::to_string(core.options.port) + ": " + ec.message()};
  core.port = core.acceptor->local_endpoint().port();
  {
    std::lock_guard lock(core.mutex);
    // Set before the first accept, or Post would refuse an early reply.
    core.open = true;
  }
  core.work.emplace(core.io.get_executor());
  core.Accept();
  for (int i = 0; i < core.options.threads; ++i) core.threads.emplace_back([&core] { core.io.run(); });
  return {};
}

std::uint16_t HttpServer::port() const { return core_->port; }

asio::any_io_executor HttpServer::executor() const { return core_->io.get_executor(); }

void HttpServer::Stop(double graceSeconds) {
  Core& core = *core_;
  // Nothing to do when Start did not succeed or Stop already ran, as when the destructor follows
  // an explicit call.
  if (core.threads.empty() || core.stopping.exchange(true)) return;
  asio::post(core.io, [&core] {
    beast::error_code ec;
    core.acceptor->close(ec);
  });
  {
    std::unique_lock lock(core.mutex);
    core.idle.wait_for(lock, std::chrono::duration<double>(graceSeconds), [&core] { return core.inFlight == 0; });
    // Set under the lock that the wait returns with, so no reply can be queued after the count was
    // found to be 0 or the time ran out. WebSocket sessions are not counted, so Stop does not wait
    // for them.
    core.open = false;
  }
  core.work.reset();
  core.io.stop();
  // Joining means Stop must not be called from one of the server's own threads.
  for (auto& thread : core.threads) thread.join();
}

}  // namespace net
