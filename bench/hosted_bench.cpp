// The hosted server in this process on one thread, called over keep-alive
// loopback connections: /health (the floor of one HTTP round trip), a read
// ("getItemProgress") and a committed write ("setItemProgress", under
// synchronous=FULL) on one connection and on 16. And the client's side of
// analytics: Analytics::LogEvent into the spool, a frame of 100 calls and
// its flush, as the main thread pays for it (the spool's commits run on its
// writer thread).
#include <benchmark/benchmark.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/preferences.h"
#include "platform/hosted/analytics.h"
#include "platform/hosted/device.h"
#include "platform/hosted/hosted_settings.h"
#include "platform/hosted/server.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

const char* kDevice = "bench-device.bench-secret-0123456789";

// One keep-alive connection.
struct Connection {
  asio::io_context io;
  tcp::socket socket{io};
  beast::flat_buffer buffer;

  explicit Connection(int port) {
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    socket.set_option(tcp::no_delay(true));
  }
  std::string Send(http::request<http::string_body>& request) {
    http::write(socket, request);
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    if (response.result_int() != 200) throw std::runtime_error("status " + std::to_string(response.result_int()));
    return response.body();
  }
};

http::request<http::string_body> Request(const std::string& target, const nlohmann::json& data) {
  http::request<http::string_body> request{data.is_null() ? http::verb::get : http::verb::post, target, 11};
  request.set(http::field::host, "127.0.0.1");
  request.set("X-Turfstorm-Device", kDevice);
  request.keep_alive(true);
  if (!data.is_null()) {
    request.set(http::field::content_type, "application/json");
    request.body() = nlohmann::json{{"data", data}}.dump();
  }
  request.prepare_payload();
  return request;
}

void Register(Connection& connection) {
  auto request = Request("/device/register", nullptr);
  request.method(http::verb::post);
  request.body() = R"({"vendor_id":"bench-device","secret":"bench-secret-0123456789"})";
  request.prepare_payload();
  connection.Send(request);
}

struct Server {
  std::string dir;
  std::unique_ptr<hosted::HostedServer> hosted;

  Server() {
    char pattern[] = "/tmp/turfstorm-hosted-bench-XXXXXX";
    dir = mkdtemp(pattern);
    setenv("TURFSTORM_DATA_DIR", dir.c_str(), 1);
    // One log line per request goes to stderr; keep the figures readable.
    if (!std::freopen("/dev/null", "w", stderr)) std::abort();
    auto settings = hosted::LoadHostedSettings(hosted::InitHostedServices(dir).value()).value();
    settings.threads = 1;
    hosted = std::move(hosted::HostedServer::Start(settings).value());
    Connection connection(hosted->port());
    Register(connection);
  }
  ~Server() {
    hosted.reset();
    std::filesystem::remove_all(dir);
  }
};

Server& TheServer() {
  static Server* server = new Server();
  return *server;
}

void BM_Health(benchmark::State& state) {
  Connection connection(TheServer().hosted->port());
  auto request = Request("/health", nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(connection.Send(request));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Health)->UseRealTime();

void BM_GetItemProgress(benchmark::State& state) {
  Connection connection(TheServer().hosted->port());
  auto set = Request("/fn/setItemProgress", {{"userId", "bench-device"}, {"gameId", "turfstorm"}, {"item", "experience"}, {"progress", 120}});
  connection.Send(set);
  auto request = Request("/fn/getItemProgress", {{"userId", "bench-device"}, {"gameId", "turfstorm"}, {"item", "experience"}});
  for (auto _ : state) benchmark::DoNotOptimize(connection.Send(request));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetItemProgress)->UseRealTime();

// Each thread writes its own item over its own connection.
void BM_SetItemProgress(benchmark::State& state) {
  Connection connection(TheServer().hosted->port());
  std::string item = "item-" + std::to_string(state.thread_index());
  int value = 0;
  for (auto _ : state) {
    auto request = Request("/fn/setItemProgress", {{"userId", "bench-device"}, {"gameId", "turfstorm"}, {"item", item}, {"progress", ++value}});
    benchmark::DoNotOptimize(connection.Send(request));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetItemProgress)->UseRealTime()->Threads(1)->Threads(16);

void BM_AnalyticsLogEvent(benchmark::State& state) {
  char folder[] = "/tmp/turfstorm-bench-analytics-XXXXXX";
  if (!mkdtemp(folder)) return state.SkipWithError("mkdtemp failed");
  setenv("TURFSTORM_DATA_DIR", folder, 1);
  engine::Preferences::Close();
  {
    // Offline: the first send never completes, so only spooling is measured.
    hosted::Transport offline = [](net::HttpRequest) {
      return engine::Task<net::HttpResponse>::FromResult(engine::Error{"offline"});
    };
    hosted::Options options;
    options.baseUrl = "http://127.0.0.1:9";
    hosted::Device device("bench", options, offline);
    hosted::Analytics analytics(options, offline, device);
    std::int64_t n = 0;
    for (auto _ : state) {
      for (int i = 0; i < 100; ++i) {
        analytics.LogEvent("match_end", {{"score", ++n}, {"duration", 181.5}, {"mode", std::string("football")}});
      }
      analytics.Flush();
    }
    analytics.WaitForSpool();
    state.SetItemsProcessed(state.iterations() * 100);
  }
  engine::Preferences::Close();
  std::filesystem::remove_all(folder);
}
// Time per iteration is one frame of 100 calls; items per second give the calls.
BENCHMARK(BM_AnalyticsLogEvent)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
