/*
 * Loads one running server with many authenticated sockets and prints upgrade rate, memory and
 * latency figures. RunSocketScenarios has the server create accounts, logs them in over HTTP,
 * connects one socket per token on a shared WireLoop, then runs the fan-out and party rounds while
 * that crowd stays connected. Frames arrive in callbacks, where a Tally counts the awaited ones
 * and wakes the main thread. Each step builds on the one before: the fan-out uses crowd entries
 * unchecked and the party takes two further tokens, so a failed step skips the measurements after
 * it.
 */
#include "bench/backend_load_sockets.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/backend/testing/wire_socket.h"
#include "platform/engine/jwt.h"
#include "platform/net/http_client.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using backend::testing::WireLoop;
using backend::testing::WireSocket;
using backend::testing::WireTarget;

// Status changes sent in each fan-out. With 200 samples, p99 is index 198 of the sorted times, the
// second slowest.
constexpr int kRounds = 200;

// Resident memory in KiB. Searching with rfind at position 0 tests only the start of the line, and
// stol skips blanks and stops at the unit, so "VmRSS:   5120 kB" gives 5120. A status file that
// cannot be opened gives 0.
long RssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// The open-file limit raised as far as allowed; gives the sockets that fit.
int RaiseFileLimit(int wanted) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  // The extra 100 leave room for open files other than the sockets. For example, 10,000 sockets
  // need 10,100 files; under a hard limit of 4,096 the result is 3,996.
  rlim_t need = static_cast<rlim_t>(wanted) + 100;
  if (limit.rlim_cur < need) {
    limit.rlim_cur = std::min(need, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
    // Read back because the result of setrlimit is not examined; the check below goes by the limit
    // in force.
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  if (limit.rlim_cur < need) {
    int fit = static_cast<int>(limit.rlim_cur) - 100;
    std::printf("open files are limited to %llu (%d wanted): holding %d sockets\n",
                static_cast<unsigned long long>(limit.rlim_cur), wanted + 100, fit);
    return std::max(fit, 0);
  }
  return wanted;
}

// Session tokens of the device accounts "sock-0".."sock-(n-1)".
bool LogIn(const std::string& base, const std::string& key, int n, std::vector<std::string>& tokens) {
  // Sized before the threads start, so each thread writes its own elements without a lock and the
  // storage never moves under them.
  tokens.assign(static_cast<std::size_t>(n), "");
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t) {
    threads.emplace_back([&] {
      net::HttpClient http;
      // The atomic counter hands each index to one thread. A failure in one thread stops the
      // others before their next request, leaving the remaining tokens empty.
      for (int i = next++; i < n && !failed; i = next++) {
        net::HttpRequest request;
        request.method = "POST";
        request.url = base + "/v1/account/authenticate/device";
        // With create off, the accounts are expected to exist already; the id prefix and secret
        // must match those given to bulk_users.
        request.body = json{{"id", "sock-" + std::to_string(i)}, {"secret", "load-secret"}, {"create", false}}.dump();
        request.headers = {{"X-Turfstorm-Server-Key", key}};
        auto response = http.SendNow(request);
        if (!response.ok() || response->status != 200) {
          failed = true;
          return;
        }
        tokens[static_cast<std::size_t>(i)] = json::parse(response->body).value("token", "");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  return !failed;
}

// The user id in a session token's claims, read as a client reads them.
std::string UserIdOf(const std::string& token) {
  auto jwt = engine::ReadJwt(token);
  return jwt.ok() ? jwt->payload.value("user_id", "") : "";
}

struct Percentiles {
  double p50 = 0, p99 = 0, max = 0;
};

// Takes a copy because it sorts. No samples give all zeros.
Percentiles Of(std::vector<double> ms) {
  Percentiles p;
  if (ms.empty()) return p;
  std::sort(ms.begin(), ms.end());
  // The sample at index q * n, rounded down and kept inside the vector: for 1,000 samples p50 is
  // index 500 and p99 index 990. There is no interpolation between neighbours.
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))]; };
  p.p50 = at(0.50);
  p.p99 = at(0.99);
  p.max = ms.back();
  return p;
}

// Counts the frames of one kind that a group of sockets receives and notes
// when the count reaches its target.
struct Tally {
  std::mutex mutex;
  std::condition_variable reached;
  std::atomic<int> count{0};
  int target = 0;
  Clock::time_point last{};

  // Call this before sending whatever causes the awaited frames; a frame that came in earlier
  // would be wiped from the count.
  void Reset(int wanted) {
    std::lock_guard lock(mutex);
    count = 0;
    target = wanted;
  }
  // The test is for equality, so of all the hits after a Reset only the one that reaches the
  // target stamps the time and notifies. Further frames just raise the count.
  void Hit() {
    if (++count == target) {
      std::lock_guard lock(mutex);
      last = Clock::now();
      reached.notify_all();
    }
  }
  bool Wait(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return reached.wait_for(lock, limit, [&] { return count.load() >= target; });
  }
};

}  // namespace

bool RunSocketScenarios(net::ChildServer& server, const std::string& serverKey, const std::string& engine,
                        int sockets) {
  const char* name = engine.c_str();
  // From here on the reduced number applies, to the accounts as well as the sockets.
  sockets = RaiseFileLimit(sockets);
  // The idle crowd plus the two publishers and the fan-out's followers among them.
  const int followersSmall = std::min(100, sockets / 4), followersLarge = std::min(1000, sockets / 2);
  // Both fan-outs must fit side by side in the crowd. With 8 sockets the groups have 2 and 4
  // followers: the first uses indexes 0 to 2, the second 3 to 7.
  if (sockets < 8) {
    std::printf("%-8s too few sockets to load\n", name);
    return false;
  }
  auto bulk = server.Admin({{"cmd", "bulk_users"}, {"count", sockets + 4}, {"prefix", "sock-"}, {"secret", "load-secret"}});
  if (!bulk.ok() || !bulk.value().value("ok", false)) {
    std::printf("%-8s bulk_users failed\n", name);
    return false;
  }
  std::vector<std::string> tokens;
  if (!LogIn(server.Url(""), serverKey, sockets + 4, tokens)) {
    std::printf("%-8s the log-ins failed\n", name);
    return false;
  }
  // Nothing is captured under load.
  (void)server.Admin({{"cmd", "socket_capture"}, {"enable", false}, {"clear", true}});

  WireLoop loop(4);
  Tally replies, presences;
  // Searches the text instead of parsing it, since the client's own work adds to the measured
  // times. Presence is tested first, so a frame is counted in one tally at most.
  auto onFrame = [&](const std::string& text) {
    if (text.find("\"status_presence\"") != std::string::npos) {
      presences.Hit();
    } else if (text.find("\"rid\"") != std::string::npos) {
      replies.Hit();
    }
  };
  // Taken after the log-ins, so the memory they cost is not charged to the sockets.
  long before = RssKb(server.process().pid());
  std::vector<std::shared_ptr<WireSocket>> crowd(static_cast<std::size_t>(sockets));
  std::mutex mutex;
  std::condition_variable slot;
  int inFlight = 0, done = 0, failures = 0;
  std::string firstFailure;
  auto start = Clock::now();
  for (int i = 0; i < sockets; ++i) {
    {
      std::unique_lock lock(mutex);
      // At most 256 upgrades are pending at once; each finished one, good or bad, frees a place.
      slot.wait(lock, [&] { return inFlight < 256; });
      ++inFlight;
    }
    WireTarget target{.port = server.port(), .token = tokens[static_cast<std::size_t>(i)], .keepFrames = false, .onFrame = onFrame};
    // The index is captured by value because the loop has moved on by the time the callback runs.
    // The other captures are references to locals, so the wait for all callbacks below must stay.
    WireSocket::ConnectAsync(loop, target, [&, i](engine::Result<std::shared_ptr<WireSocket>> connected) {
      std::lock_guard lock(mutex);
      --inFlight;
      ++done;
      if (connected.ok()) {
        crowd[static_cast<std::size_t>(i)] = connected.value();
      } else if (failures++ == 0) {
        firstFailure = connected.error().message;
      }
      slot.notify_all();
    });
  }
  {
    std::unique_lock lock(mutex);
    slot.wait(lock, [&] { return done == sockets; });
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Held until the server has registered them all.
  bool registered = false;
  // Polls up to 100 times, 50 ms apart, until the server's session count equals the successful
  // connections. Memory is read only afterwards, so it covers the registered sessions.
  for (int i = 0; i < 100 && !registered; ++i) {
    auto snapshot = server.Admin({{"cmd", "socket_snapshot"}});
    registered = snapshot.ok() && snapshot.value()["sessions"].size() == static_cast<std::size_t>(sockets - failures);
    if (!registered) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  long after = RssKb(server.process().pid());
  std::printf("%-8s %d idle sockets: %.0f upgrades/s, %.1f KiB of server memory a socket, %d failed%s%s\n", name,
              sockets - failures, sockets / seconds, static_cast<double>(after - before) / (sockets - failures + 0.0),
              failures, failures ? ", first: " : "", firstFailure.c_str());
  std::fflush(stdout);
  bool ok = failures == 0 && registered;

  // Fan-out: a publisher among the crowd, followed by the first N of the rest.
  auto fanOut = [&](std::size_t publisher, int followers) {
    // One reply is awaited per follow request, so the first status change goes out only after
    // every follow has been answered.
    replies.Reset(followers);
    for (int f = 0; f < followers; ++f) {
      crowd[publisher + 1 + static_cast<std::size_t>(f)]->Call("status_follow",
                                                                {{"user_ids", {UserIdOf(tokens[publisher])}}});
    }
    if (!replies.Wait(std::chrono::seconds(30))) return false;
    std::vector<double> ms;
    for (int round = 0; round < kRounds; ++round) {
      presences.Reset(followers);
      // Puts the target out of reach: replies to the status updates are counted but wake nobody.
      replies.Reset(1 << 30);
      auto sent = Clock::now();
      crowd[publisher]->Call("status_update", {{"status", "round " + std::to_string(round)}});
      if (!presences.Wait(std::chrono::seconds(5))) return false;
      // The time runs from just before the send to the frame that completes the count, so each
      // sample is the delay of the slowest follower.
      ms.push_back(std::chrono::duration<double, std::milli>(presences.last - sent).count());
    }
    Percentiles p = Of(ms);
    std::printf("%-8s status to %4d followers: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%d changes)\n", name, followers,
                p.p50, p.p99, p.max, kRounds);
    std::fflush(stdout);
    return true;
  };
  // The crowd has no null entry here, because ok requires that no connection failed.
  if (ok) ok = fanOut(0, followersSmall);
  // The second publisher stands just past the first group. With 2,000 sockets, 0 is followed by 1
  // to 100, and 101 by 102 to 1,101.
  if (ok) ok = fanOut(static_cast<std::size_t>(followersSmall) + 1, followersLarge);

  // Party data: A sends, B answers at once, A times the round trip.
  if (ok) {
    Tally back, created;
    std::string partyId;
    std::mutex partyMutex;
    std::shared_ptr<WireSocket> a, b;
    WireTarget targetA{.port = server.port(), .token = tokens[static_cast<std::size_t>(sockets)], .keepFrames = false,
                       .onFrame = [&](const std::string& text) {
                         json frame = json::parse(text, nullptr, false);
                         if (frame.value("event", "") == "party_data") return back.Hit();
                         if (frame.contains("ok") && frame["ok"].contains("party")) {
                           std::lock_guard lock(partyMutex);
                           // The id is stored before the hit, so the thread woken by it finds the
                           // id in place.
                           partyId = frame["ok"]["party"]["party_id"];
                           created.Hit();
                         }
                       }};
    // B keeps its frames, unlike the other sockets, because its join reply is looked up among them
    // with WaitFor.
    WireTarget targetB{.port = server.port(), .token = tokens[static_cast<std::size_t>(sockets) + 1], .keepFrames = true,
                       .onFrame = [&](const std::string& text) {
                         if (text.find("\"party_data\"") == std::string::npos) return;
                         std::lock_guard lock(partyMutex);
                         b->Call("party_data", {{"party_id", partyId}, {"op_code", 222222}, {"data", "cG9uZw=="}});
                       }};
    auto connectedA = WireSocket::Connect(loop, targetA);
    auto connectedB = WireSocket::Connect(loop, targetB);
    ok = connectedA.ok() && connectedB.ok();
    if (ok) {
      a = connectedA.value();
      {
        // B's callback reads this pointer under the same mutex, possibly on another thread.
        std::lock_guard lock(partyMutex);
        b = connectedB.value();
      }
      created.Reset(1);
      a->Call("party_create", {{"open", true}, {"max_size", 2}});
      ok = created.Wait(std::chrono::seconds(5));
    }
    if (ok) {
      std::string id;
      {
        std::lock_guard lock(partyMutex);
        id = partyId;
      }
      std::int64_t rid = b->Call("party_join", {{"party_id", id}});
      ok = b->WaitFor(
          [&](const std::vector<json>& frames) {
            // A frame without a rid yields a null value, which never equals the number Call
            // returned.
            return std::any_of(frames.begin(), frames.end(), [&](const json& f) { return f.value("rid", json()) == rid; });
          },
          std::chrono::seconds(5));
      std::vector<double> ms;
      // One message is in flight at a time: A sends the next only after B's answer to the last has
      // come back.
      for (int round = 0; ok && round < 1000; ++round) {
        back.Reset(1);
        auto sent = Clock::now();
        a->Call("party_data", {{"party_id", id}, {"op_code", 222222}, {"data", "cGluZw=="}});
        ok = back.Wait(std::chrono::seconds(5));
        ms.push_back(std::chrono::duration<double, std::milli>(back.last - sent).count());
      }
      if (ok) {
        Percentiles p = Of(ms);
        std::printf("%-8s party data round trip: p50 %.2f ms, p99 %.2f ms, max %.2f ms (1000 round trips)\n", name,
                    p.p50, p.p99, p.max);
        std::fflush(stdout);
      }
    }
    if (!ok) std::printf("%-8s party data failed\n", name);
  }
  double load = 0;
  // The first field is the one-minute load average, printed so that the figures can be judged
  // against how busy the machine was.
  std::ifstream("/proc/loadavg") >> load;
  std::printf("%-8s sockets measured at load %.1f\n", name, load);
  std::fflush(stdout);
  for (auto& socket : crowd) {
    // Entries of failed connections are null.
    if (socket) socket->Abort();
  }
  return ok;
}
