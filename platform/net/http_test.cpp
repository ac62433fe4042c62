/*
 * Runs a real HttpServer and HttpClient against each other over loopback, with a plain Beast
 * client for the WebSocket tests. Fixture starts the server on a free port with routes that answer
 * at once, late or not at all, and each HTTP test builds its own. Route handlers, socket callbacks
 * and helper threads run off the test's thread, so what they share with it is atomic, under a
 * mutex or read after a join. Sleeps, intervals and limits are chosen in relation to one another;
 * change one only together with those it is measured against.
 */
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <thread>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/net/http_client.h"
#include "platform/net/http_server.h"

namespace net {
namespace {

using namespace std::chrono_literals;

// A timeout of 0 leaves the client's own limit in force.
HttpRequest Post(const std::string& url, std::string body, double timeout = 0) {
  HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.body = std::move(body);
  request.headers = {{"Content-Type", "application/json"}};
  request.timeout = timeout;
  return request;
}

HttpRequest Get(const std::string& url, double timeout = 0) {
  HttpRequest request;
  request.url = url;
  request.timeout = timeout;
  return request;
}

// A server with the routes the tests need; replies of /later come from
// another thread after 100 ms.
struct Fixture {
  // Declared first and so destroyed last; the destructor also stops it before the state its
  // handlers use goes away.
  HttpServer server{HttpServerOptions{.name = "test"}};
  std::vector<std::thread> helpers;
  std::mutex mutex;
  // Holding a Reply keeps its request open. Dropping it would close the connection, and the
  // client's call would end early instead of reaching its time limit.
  std::vector<HttpServer::Reply> unanswered;
  std::string base;

  Fixture() {
    server.Handle("POST", "/echo", HttpServer::SyncHandler([](const HttpRequest& r) {
                    auto response = HttpResponse::Text(200, r.body);
                    response.headers.emplace_back("X-Seen-Header", r.Header("x-probe"));
                    return response;
                  }));
    server.Handle("GET", "/later", [this](const HttpRequest&, HttpServer::Reply reply) {
      std::lock_guard lock(mutex);
      helpers.emplace_back([reply] {
        std::this_thread::sleep_for(100ms);
        reply(HttpResponse::Json(200, {{"late", true}}));
      });
    });
    server.Handle("GET", "/never", [this](const HttpRequest&, HttpServer::Reply reply) {
      std::lock_guard lock(mutex);
      unanswered.push_back(std::move(reply));
    });
    server.Handle("GET", "/big", HttpServer::SyncHandler([](const HttpRequest&) {
                    // 5 MiB, over the client's default cap of 4 MiB.
                    return HttpResponse::Text(200, std::string(5 * 1024 * 1024, 'x'));
                  }));
    server.Handle("GET", "/fail", HttpServer::SyncHandler([](const HttpRequest&) { return HttpResponse::Text(500, "no"); }));
    server.Handle("GET", "/items/*", HttpServer::SyncHandler([](const HttpRequest& r) { return HttpResponse::Text(200, r.Path()); }));
    auto started = server.Start();
    EXPECT_TRUE(started.ok()) << started.error().message;
    base = "http://127.0.0.1:" + std::to_string(server.port());
  }
  std::size_t Unanswered() {
    std::lock_guard lock(mutex);
    return unanswered.size();
  }
  ~Fixture() {
    // A held reply is not called, so Stop would wait its full 10 seconds for it; 0.1 is enough
    // then. Without one, the long limit leaves the replies of /later time to finish.
    server.Stop(Unanswered() == 0 ? 10 : 0.1);
    for (auto& helper : helpers) helper.join();
  }
};

TEST(HttpTest, RoutesStatusesAndKeepAlive) {
  Fixture f;
  HttpClient client;
  auto health = client.SendNow(Get(f.base + "/health"));
  ASSERT_TRUE(health.ok()) << health.error().message;
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(nlohmann::json::parse(health->body)["ok"], true);

  // The zero byte shows that the body travels by length and is not cut at the first NUL.
  HttpRequest echo = Post(f.base + "/echo", std::string("a\0b", 3));
  echo.headers.emplace_back("X-Probe", "seen");
  auto echoed = client.SendNow(echo);
  ASSERT_TRUE(echoed.ok());
  EXPECT_EQ(echoed->body, std::string("a\0b", 3));
  EXPECT_EQ(echoed->Header("x-seen-header"), "seen");

  const std::pair<HttpRequest, int> cases[] = {
      {Get(f.base + "/nowhere"), 404},
      {Get(f.base + "/echo"), 405},
      {Get(f.base + "/fail"), 500},  // a status of 400 or more is a response, not a failure
      {Get(f.base + "/items/7?x=1"), 200},
      {Post(f.base + "/echo", std::string(1024 * 1024, '{')), 413},
  };
  // GET /echo expects 405 because that path is routed for POST alone; 1 MiB to /echo expects 413
  // against the server's default limit of 64 KiB.
  for (const auto& [request, status] : cases) {
    auto response = client.SendNow(request);
    ASSERT_TRUE(response.ok()) << request.url << ": " << response.error().message;
    EXPECT_EQ(response->status, status) << request.url;
  }
  EXPECT_EQ(client.SendNow(Get(f.base + "/items/7?x=1"))->body, "/items/7");

  // Many calls in a row over one client reuse its connection.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(client.SendNow(Get(f.base + "/health"))->status, 200);
}

TEST(HttpTest, LogLinesNameTheRequestButNeverItsQueryValuesOrBody) {
  Fixture f;
  HttpClient client;
  engine::LogCapture log;
  ASSERT_TRUE(client.SendNow(Post(f.base + "/echo?oobCode=SECRETCODE&mode=signIn", "BODYTEXT")).ok());
  f.server.Stop();  // the line is written once the reply is
  // The expected text ends before the milliseconds, which differ from run to run. The query's
  // names stay readable while its values are masked.
  ASSERT_EQ(log.Count("[test] POST /echo?oobCode=***&mode=*** 200"), 1);
  EXPECT_FALSE(log.Contains("SECRETCODE"));
  EXPECT_FALSE(log.Contains("BODYTEXT"));
}

TEST(HttpTest, ClientFailuresNameTheirCause) {
  Fixture f;
  HttpClient client;
  auto start = std::chrono::steady_clock::now();
  auto never = client.SendNow(Get(f.base + "/never", 0.3));
  ASSERT_FALSE(never.ok());
  EXPECT_NE(never.error().message.find("no complete reply within"), std::string::npos) << never.error().message;
  EXPECT_EQ(never.error().kind, engine::ErrorKind::TimedOut);
  // Half the client's default of 10 seconds, so a pass shows that the call's own 0.3 was used.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

  auto big = client.SendNow(Get(f.base + "/big"));
  ASSERT_FALSE(big.ok());
  EXPECT_NE(big.error().message.find("larger than 4194304"), std::string::npos) << big.error().message;
  EXPECT_EQ(big.error().kind, engine::ErrorKind::Failed);  // asking again gets the same reply

  // Refused before any connection: 192.0.2.1 is a documentation address
  // that nothing answers, so a connection attempt would hang until the limit.
  start = std::chrono::steady_clock::now();
  auto plain = client.SendNow(Get("http://192.0.2.1:9/x", 5));
  ASSERT_FALSE(plain.ok());
  EXPECT_NE(plain.error().message.find("only allowed to loopback"), std::string::npos) << plain.error().message;
  EXPECT_EQ(plain.error().kind, engine::ErrorKind::Failed);
  // Well below the call's 5 second limit, so the refusal cannot have come from a timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  // Other schemes, text that is no URL, and plain http to a private address, which is not
  // loopback.
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "not a url", "http://10.0.0.1/"}) {
    auto refused = client.SendNow(Get(url));
    ASSERT_FALSE(refused.ok()) << url;
    EXPECT_EQ(refused.error().kind, engine::ErrorKind::Failed) << url;
  }
  EXPECT_FALSE(CheckUrl("http://localhost:1/").has_value());
  EXPECT_FALSE(CheckUrl("http://[::1]:1/").has_value());
  EXPECT_FALSE(CheckUrl("https://example.com/").has_value());

  // An allowed URL on which nothing is expected to listen: the connection itself fails, hence
  // Transport and not Failed.
  auto closed = client.SendNow(Get("http://127.0.0.1:1/"));
  ASSERT_FALSE(closed.ok());
  EXPECT_NE(closed.error().message.find("transport error"), std::string::npos);
  EXPECT_EQ(closed.error().kind, engine::ErrorKind::Transport);

  // A client that goes away ends its calls in flight as cancelled.
  engine::Task<HttpResponse> pending = [&] {
    // Destroyed when the lambda returns, so the task outlives its client and the destructor has to
    // complete it.
    HttpClient gone;
    // The /never call above is still held, so the count starts at 1 and the loop looks for an
    // increase.
    std::size_t held = f.Unanswered();
    auto task = gone.Send(Get(f.base + "/never", 5));
    // Until the server holds the call, so that it is really in flight.
    for (int i = 0; i < 500 && f.Unanswered() == held; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(f.Unanswered(), held + 1);
    return task;
  }();
  // Checked without a wait: the destructor has already finished the call.
  ASSERT_TRUE(pending.IsCompleted());
  EXPECT_EQ(pending.result().error().message, "the HTTP client stopped");
  EXPECT_EQ(pending.result().error().kind, engine::ErrorKind::Cancelled);
}

TEST(HttpTest, ContinuationsRunOnTheMainThread) {
  Fixture f;
  engine::MainThread::SetMainThreadToCurrent();
  engine::MainThread::Clear();
  HttpClient client;
  // Plain bools are enough because the continuation is expected to run inside Drain on this
  // thread; a wrong thread would show in onMain.
  bool ran = false;
  bool onMain = false;
  int status = 0;
  client.Send(Get(f.base + "/later")).Then([&](const engine::Result<HttpResponse>& result) {
    ran = true;
    onMain = engine::MainThread::IsMainThread();
    status = result.ok() ? result->status : -1;
  });
  auto deadline = std::chrono::steady_clock::now() + 10s;
  // The test stands in for a frame loop here. The reply takes about 100 ms, so Drain has no
  // continuation to run on the first passes.
  while (!ran && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(ran);  // only the drain below runs it
    engine::MainThread::Drain();
  }
  EXPECT_TRUE(ran);
  EXPECT_TRUE(onMain);
  EXPECT_EQ(status, 200);
}

TEST(HttpTest, StopFinishesRepliesInFlightAndOnlyLoopbackBinds) {
  auto f = std::make_unique<Fixture>();
  HttpClient client;
  // Filled by the caller thread and read after join, so it needs no lock.
  std::optional<engine::Result<HttpResponse>> late;
  std::thread caller([&] { late = client.SendNow(Get(f->base + "/later")); });
  // Meant to land between the request's arrival and its reply at about 100 ms, so that Stop meets
  // a request in flight.
  std::this_thread::sleep_for(30ms);
  f->server.Stop();
  caller.join();
  ASSERT_TRUE(late->ok()) << late->error().message;
  EXPECT_EQ(late->value().status, 200);
  EXPECT_FALSE(client.SendNow(Get(f->base + "/health", 1)).ok());  // no longer listening

  HttpServer open(HttpServerOptions{.address = "0.0.0.0"});
  auto refused = open.Start();
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().message.find("127.0.0.1 only"), std::string::npos);
}

TEST(HttpTest, WebSocketRoutesAdmitEchoAndCapFrames) {
  namespace beast = boost::beast;
  namespace websocket = beast::websocket;
  using tcp = boost::asio::ip::tcp;
  HttpServer server(HttpServerOptions{.name = "ws"});
  std::atomic<int> closed{0};
  server.OnUpgrade("/socket", WebSocketRoute{
                                  .frameLimit = 1024,
                                  .pingInterval = 200ms,
                                  .admit = [](const HttpRequest& r) -> std::optional<HttpResponse> {
                                    if (r.Header("Authorization") != "Bearer ok") return HttpResponse::Text(401, "no");
                                    return std::nullopt;
                                  },
                                  .open =
                                      [&](std::shared_ptr<WebSocket> socket) {
                                        // A shared pointer here would make the session own itself
                                        // through its callback until it closes.
                                        std::weak_ptr<WebSocket> weak = socket;
                                        socket->onMessage = [weak](const std::string& text) {
                                          if (auto s = weak.lock()) s->Send("echo:" + text);
                                        };
                                        socket->onClose = [&] { ++closed; };
                                      },
                              });
  ASSERT_TRUE(server.Start().ok());
  boost::asio::io_context io;
  auto connect = [&](const std::string& auth, websocket::stream<tcp::socket>& ws) {
    ws.next_layer().connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), server.port()));
    ws.set_option(websocket::stream_base::decorator(
        [auth](websocket::request_type& req) { req.set(beast::http::field::authorization, auth); }));
    beast::error_code ec;
    ws.handshake("127.0.0.1", "/socket", ec);
    return ec;
  };
  {
    websocket::stream<tcp::socket> refused(io);
    // connect returns the handshake's error, so true means refused: the 401 from admit is no
    // upgrade.
    EXPECT_TRUE(connect("Bearer wrong", refused));
  }
  websocket::stream<tcp::socket> ws(io);
  ASSERT_FALSE(connect("Bearer ok", ws));
  ws.write(boost::asio::buffer(std::string("hello")));
  beast::flat_buffer buffer;
  // The server's pings arrive while the client waits; they are not messages.
  std::this_thread::sleep_for(300ms);
  ws.read(buffer);
  EXPECT_EQ(beast::buffers_to_string(buffer.data()), "echo:hello");
  buffer.consume(buffer.size());
  // 4096 bytes against a frameLimit of 1024: the server's read fails, which runs Closed and so
  // onClose.
  ws.write(boost::asio::buffer(std::string(4096, 'x')));  // over the cap
  beast::error_code ec;
  ws.read(buffer, ec);
  EXPECT_TRUE(ec);
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (closed.load() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  // Exactly one: the refused peer never got a session, so it had no onClose to call.
  EXPECT_EQ(closed.load(), 1);
  // Stops here, while `closed` still exists: locals declared after the server are destroyed before
  // it.
  server.Stop();
}


TEST(HttpTest, WebSocketsDropSilentPeersAndReportWrites) {
  namespace beast = boost::beast;
  namespace websocket = beast::websocket;
  using tcp = boost::asio::ip::tcp;
  HttpServer server(HttpServerOptions{.name = "ws"});
  std::atomic<int> closed{0}, written{0};
  std::mutex mutex;
  std::shared_ptr<WebSocket> open;
  server.OnUpgrade("/socket", WebSocketRoute{
                                  .pingInterval = 100ms,
                                  .silentIntervals = 3,
                                  .admit = nullptr,
                                  .open =
                                      [&](std::shared_ptr<WebSocket> socket) {
                                        socket->onClose = [&] { ++closed; };
                                        // Send posts to the strand, so the frame goes out after
                                        // this callback returns, and `open` is set by the time
                                        // `written` counts.
                                        socket->Send("hello", [&] { ++written; });
                                        std::lock_guard lock(mutex);
                                        // The second connection replaces the first here, so Drop
                                        // below acts on the second.
                                        open = socket;
                                      },
                              });
  ASSERT_TRUE(server.Start().ok());
  boost::asio::io_context io;
  auto connect = [&](websocket::stream<tcp::socket>& ws) {
    ws.next_layer().connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), server.port()));
    ws.handshake("127.0.0.1", "/socket");
  };
  auto waitFor = [](const std::atomic<int>& count, int value) {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (count.load() < value && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    return count.load() >= value;
  };
  {
    // A peer that never reads answers no ping: dropped after three intervals.
    websocket::stream<tcp::socket> silent(io);
    // Beast answers pings from within a read, and this peer makes none after the handshake, so the
    // server hears nothing.
    connect(silent);
    ASSERT_TRUE(waitFor(written, 1));
    // With 100 ms intervals the third silent tick comes at about 300 ms; after 120 ms about one
    // has passed.
    std::this_thread::sleep_for(120ms);
    EXPECT_EQ(closed.load(), 0) << "not before three intervals";
    EXPECT_TRUE(waitFor(closed, 1));
  }
  // Drop breaks a connection at once, without a closing handshake.
  websocket::stream<tcp::socket> ws(io);
  connect(ws);
  beast::flat_buffer buffer;
  ws.read(buffer);
  EXPECT_EQ(beast::buffers_to_string(buffer.data()), "hello");
  // The counters run on across both connections, hence 2 here and for `closed` below.
  EXPECT_TRUE(waitFor(written, 2));
  {
    std::lock_guard lock(mutex);
    open->Drop();
  }
  beast::error_code ec;
  ws.read(buffer, ec);
  EXPECT_TRUE(ec);
  // A close frame would make the read end with error::closed; a broken socket gives another error.
  EXPECT_NE(ec, websocket::error::closed) << "no close frame came";
  EXPECT_TRUE(waitFor(closed, 2));
  // The session's socket and timer use the server's io_context, so the last reference must go
  // before the server does.
  open.reset();
  server.Stop();
}

}  // namespace
}  // namespace net
