// backend_load: the backend under load, on a private server of 4 threads in
// its own services folder (SQLite, or PostgreSQL with --database).
//
//   backend_load --program build/release/apps/turfstorm-backend/turfstorm-backend
//                --services DIR [--database postgres://...] [--seconds 5]
//
// Scenarios, each for --seconds: log-in plus account fetch of existing
// device accounts over 16 connections (sessions/s); new device accounts over
// 32 connections and over 1 (accounts/s). Each connection is a thread with a
// keep-alive HTTP client. Then the realtime socket (bench/backend_load_sockets.h):
// --sockets idle sockets held at once, a status fanned out to 100 and to
// 1,000 followers, party-data round trips. Prints one line per scenario and
// exits 1 when any call failed.
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "bench/backend_load_sockets.h"
#include "platform/engine/child_process.h"
#include "platform/net/child_server.h"
#include "platform/net/http_client.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Used both for the number of accounts made in bulk and for the range of log-in ids, so every id a
// log-in picks exists.
constexpr int kAccounts = 2000;

// What one connection's thread did, and also the sum over all threads. Only the first error's text
// is kept, since a failing scenario tends to repeat the same one.
struct Outcome {
  std::int64_t done = 0;
  std::int64_t errors = 0;
  std::string firstError;
};

// What every request needs: the server's base URL and the key it expects in a header.
struct Target {
  std::string base;
  std::string key;
};

// Sends one request and waits for its answer. Returns false with error filled in when the call
// fails or the status is not 200; reply may be null when the caller needs only the success.
bool Post(net::HttpClient& http, const Target& target, const std::string& path, const json& body,
          const std::string& token, json* reply, std::string& error) {
  net::HttpRequest request;
  // The account fetch is the one GET here, and it goes out without a body whatever the caller
  // passed.
  request.method = path == "/v1/account" ? "GET" : "POST";
  request.url = target.base + path;
  request.body = path == "/v1/account" ? "" : body.dump();
  request.headers = {{"X-Turfstorm-Server-Key", target.key}};
  if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
  auto response = http.SendNow(request);
  if (!response.ok()) {
    error = response.error().message;
    return false;
  }
  if (response->status != 200) {
    error = path + " answered " + std::to_string(response->status) + ": " + response->body;
    return false;
  }
  if (reply) *reply = json::parse(response->body, nullptr, false);
  return true;
}

// `connections` threads each repeat `step` until the time is up.
template <class Step>
Outcome Run(int connections, double seconds, Step step) {
  // One slot per thread, sized before any thread starts: each writes only its own slot, so no lock
  // is needed and the references stay valid.
  std::vector<Outcome> outcomes(static_cast<std::size_t>(connections));
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    // c is captured by value because the loop goes on changing it; the rest can be captured by
    // reference because every thread is joined before Run returns.
    threads.emplace_back([&, c] {
      // A client of its own for each thread, so that its connection is reused from step to step
      // and shared with no other.
      net::HttpClient http;
      Outcome& mine = outcomes[static_cast<std::size_t>(c)];
      // The flag is read only between steps, so a step already under way at the deadline still
      // finishes and is counted.
      for (std::int64_t n = 0; !stop; ++n) {
        std::string error;
        if (step(http, c, n, error)) {
          ++mine.done;
        } else {
          ++mine.errors;
          if (mine.firstError.empty()) mine.firstError = error;
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  // The slots may be read only after the join, since a thread writes to its slot until its last
  // step ends.
  for (auto& thread : threads) thread.join();
  Outcome total;
  for (const Outcome& o : outcomes) {
    total.done += o.done;
    total.errors += o.errors;
    // The first by connection number, not by time.
    if (total.firstError.empty()) total.firstError = o.firstError;
  }
  return total;
}

int Fail(const std::string& message) {
  std::cerr << "backend_load: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"backend_load: log-ins and new accounts against a private backend"};
  std::string program, services, database;
  double seconds = 5;
  int sockets = 10000;
  int threads = 4;
  app.add_option("--program", program, "the turfstorm-backend program")->required();
  app.add_option("--services", services, "a fresh services folder for the server")->required();
  app.add_option("--database", database, "a PostgreSQL URL (default: SQLite in the services folder)");
  app.add_option("--seconds", seconds, "length of each scenario");
  app.add_option("--sockets", sockets, "idle sockets the realtime scenarios hold (0: none)");
  app.add_option("--threads", threads, "the server's threads");
  CLI11_PARSE(app, argc, argv);
  // The children run in folders of their own.
  program = std::filesystem::absolute(program).string();
  services = std::filesystem::absolute(services).string();

  // Init has to finish before anything else: it writes the settings file that is read and changed
  // below.
  engine::ChildOptions init;
  init.program = program;
  init.args = {"init", "--services", services};
  auto code = engine::ChildProcess::Run(init);
  if (!code.ok() || code.value() != 0) return Fail("init failed");
  std::string path = services + "/backend/settings.json";
  json settings = json::parse(std::ifstream(path));
  settings["threads"] = threads;
  // The publishers of the fan-out send faster than a player may.
  settings["socket_messages_per_second"] = 1000000;
  settings["socket_message_burst"] = 1000000;
  if (!database.empty()) settings["database"] = database;
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the server starts.
  std::ofstream(path) << settings.dump(2);
  // Port 0 lets the system pick a free port; the address to call is then taken from the running
  // server.
  auto started = net::ChildServer::Start({.program = program,
                                          .settings = "backend/settings.json",
                                          .services = services,
                                          .serveArgs = {"--port", "0"}});
  if (!started.ok()) return Fail(started.error().message);
  net::ChildServer& server = *started.value();
  Target target{server.Url(""), settings["server_key"]};
  // The prefix and the secret have to match those that the log-in step sends, or every log-in
  // fails.
  auto bulk = server.Admin({{"cmd", "bulk_users"}, {"count", kAccounts}, {"prefix", "load-"}, {"secret", "load-secret"}});
  if (!bulk.ok() || !bulk.value().value("ok", false)) return Fail("bulk_users failed");

  std::string engineName = database.empty() ? "sqlite" : "postgres";
  // The machine's one-minute load average before the scenarios start, printed beside the ratio to
  // help judge it. It stays 0 where the file cannot be read.
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  bool anyErrors = false;
  auto report = [&](const std::string& scenario, int connections, const Outcome& outcome) {
    // Divides by the requested length, not the measured one; steps that end just after the
    // deadline are included.
    double rate = static_cast<double>(outcome.done) / seconds;
    std::printf("%-8s %-24s %2d connections: %8.0f /s, %lld errors%s%s\n", engineName.c_str(), scenario.c_str(),
                connections, rate, static_cast<long long>(outcome.errors), outcome.errors ? ", first: " : "",
                outcome.firstError.c_str());
    std::fflush(stdout);
    // Remembered across scenarios, so one failed call anywhere makes the program exit with 1.
    anyErrors = anyErrors || outcome.errors > 0;
  };

  // One step is two requests, a log-in and then the account fetch with the token it returned, so
  // the reported rate counts sessions and not requests.
  auto login = [&](net::HttpClient& http, int c, std::int64_t n, std::string& error) {
    // Connections start at different accounts: at n = 0, connection 0 takes 0 and connection 1
    // takes 7919 % 2000 = 1919. As 31 shares no factor with 2000, each connection goes through all
    // the accounts before it repeats one.
    std::string id = "load-" + std::to_string((c * 7919 + n * 31) % kAccounts);
    json reply;
    if (!Post(http, target, "/v1/account/authenticate/device", {{"id", id}, {"secret", "load-secret"}, {"create", false}},
              "", &reply, error))
      return false;
    return Post(http, target, "/v1/account", nullptr, reply.value("token", ""), nullptr, error);
  };
  // Numbers the calls of create so that their ids never meet: without it, both runs would begin
  // with the same id for connection 0, and the second would find accounts instead of making them.
  int round = 0;
  auto create = [&](int connections) {
    // Copied into the step, so that ids keep the number of their own run.
    int mine = ++round;
    return Run(connections, seconds, [&, mine](net::HttpClient& http, int c, std::int64_t n, std::string& error) {
      std::string id = "new-" + std::to_string(mine) + "-" + std::to_string(c) + "-" + std::to_string(n);
      return Post(http, target, "/v1/account/authenticate/device", {{"id", id}, {"secret", "s"}}, "", nullptr, error);
    });
  };

  report("log-in + account", 16, Run(16, seconds, login));
  Outcome many = create(32);
  report("new accounts", 32, many);
  Outcome one = create(1);
  report("new accounts", 1, one);
  // Both runs last equally long, so their counts compare as rates: 9000 against 3000 accounts
  // prints 3.0. With none made over one connection there is nothing to divide by.
  if (one.done > 0)
    std::printf("%-8s 32 connections make %.1f times one connection's accounts (load %.1f)\n", engineName.c_str(),
                static_cast<double>(many.done) / static_cast<double>(one.done), load);
  // Runs last, on the same server, after the account scenarios have been timed without the idle
  // sockets.
  if (sockets > 0 && !RunSocketScenarios(server, target.key, engineName, sockets)) anyErrors = true;
  return anyErrors ? 1 : 0;
}
