// The match through the real relay: session probes as child processes
// against turfstorm-relay on loopback, each a device on the view layer's
// runner with its own seed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/child_process.h"
#include "platform/relay/testing/loopback_relay.h"

namespace {

class SessionProbeTest : public relay::testing::LoopbackRelay {
 protected:
  void TearDown() override {
    if (HasFailure())
      for (const auto& p : sessionProbes_) std::cerr << "---- session probe\n" << p->Stdout() << p->Stderr();
    sessionProbes_.clear();
    LoopbackRelay::TearDown();
  }

  engine::ChildProcess& StartSessionProbe(const std::string& user, int32_t seed, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--relay", NameServer(), "--user", user, "--ticket", Ticket(user),
                                     "--room",  "probes",     "--seed", std::to_string(seed)};
    args.insert(args.end(), extra.begin(), extra.end());
    auto started = engine::ChildProcess::Start({TURFSTORM_SESSION_PROBE_BINARY, args, {{"TURFSTORM_AUDIO", "null"}}, 60});
    EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error().message);
    sessionProbes_.push_back(std::move(started.value()));
    return *sessionProbes_.back();
  }

  static std::vector<nlohmann::json> LinesOf(engine::ChildProcess& p) {
    std::vector<nlohmann::json> lines;
    std::istringstream out(p.Stdout());
    for (std::string line; std::getline(out, line);) {
      auto parsed = nlohmann::json::parse(line, nullptr, false);
      if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
  }
  static std::map<int32_t, std::string> Checksums(engine::ChildProcess& p) {
    std::map<int32_t, std::string> sums;
    for (const nlohmann::json& l : LinesOf(p))
      if (l.contains("checksum")) sums[l["tick"].get<int32_t>()] = l["checksum"].get<std::string>();
    return sums;
  }
  static std::vector<nlohmann::json> Events(engine::ChildProcess& p, const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& l : LinesOf(p))
      if (l.value("event", "") == name) found.push_back(l);
    return found;
  }

  // Waits for a line of the probe that matches; false at the deadline.
  static bool WaitFor(engine::ChildProcess& p, const std::function<bool(const nlohmann::json&)>& matches,
                      double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const nlohmann::json& l : LinesOf(p))
        if (matches(l)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  static std::function<bool(const nlohmann::json&)> Event(const std::string& name,
                                                          std::function<bool(const nlohmann::json&)> also = {}) {
    return [name, also](const nlohmann::json& l) { return l.value("event", "") == name && (!also || also(l)); };
  }
  // The connected-bit changes a probe saw, as (tick, bits).
  static std::vector<std::pair<int32_t, int32_t>> Marks(engine::ChildProcess& p) {
    std::vector<std::pair<int32_t, int32_t>> marks;
    for (const nlohmann::json& l : Events(p, "connected")) marks.push_back({l["tick"], l["bits"]});
    return marks;
  }

  std::vector<std::unique_ptr<engine::ChildProcess>> sessionProbes_;
};

TEST_F(SessionProbeTest, DevicesOfOneRoomPlayTheFirstStartsMatchAndOnlyTheOneThatDiffersIsTold) {
  engine::ChildProcess& alice = StartSessionProbe("alice", 5);
  engine::ChildProcess& bob = StartSessionProbe("bob", 9);
  engine::ChildProcess& carol = StartSessionProbe("carol", 9, {"--corrupt-at", "250"});
  // Each ends by itself once it has verified tick 600 (10 s at the relay's 60 ticks a second).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  for (engine::ChildProcess* p : {&alice, &bob, &carol}) {
    while (p->Running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(p->Stop(1), 0) << p->Stderr();
  }

  std::map<std::string, engine::ChildProcess*> probes = {{"alice", &alice}, {"bob", &bob}, {"carol", &carol}};
  for (auto& [name, p] : probes) {
    SCOPED_TRACE(name);
    auto started = Events(*p, "started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["seed"], 5) << "the session's settings are the first start's";
    // A frame may verify more than one tick, so a probe stops at the first frame past 600.
    EXPECT_GE(Events(*p, "done").at(0)["verified"].get<int>(), 600);
    EXPECT_EQ(Events(*p, "slots").back()["users"], (nlohmann::json{"alice", "bob", "carol", "", "", ""}));
  }
  const auto a = Checksums(alice), b = Checksums(bob), c = Checksums(carol);
  EXPECT_EQ(a, b) << "the two that agree agree at every checksum tick";
  EXPECT_EQ(a.size(), 10u);
  EXPECT_EQ(c.at(240), a.at(240));
  EXPECT_NE(c.at(300), a.at(300));

  EXPECT_TRUE(Events(alice, "checksum_error").empty());
  EXPECT_TRUE(Events(bob, "checksum_error").empty());
  auto told = Events(carol, "checksum_error");
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told[0]["tick"], 300);
  std::ifstream in(told[0]["report"].get<std::string>());
  std::stringstream report;
  report << in.rdbuf();
  EXPECT_NE(report.str().find("Transform2D"), std::string::npos) << report.str();
}

TEST_F(SessionProbeTest, AKilledProbeGetsItsSlotBackAndEveryProbeSeesTheMarksOnTheSameTicks) {
  engine::ChildProcess& alice = StartSessionProbe("alice", 3, {"--ticks", "0"});
  StartSessionProbe("bob", 3, {"--ticks", "0"});
  ASSERT_TRUE(WaitFor(alice, Event("connected", [](const nlohmann::json& l) { return l["bits"] == 3; })));

  // A held stream stalls the device; its release clears the flag.
  Admin({{"hold_stream", "alice"}, {"hold", true}});
  EXPECT_TRUE(WaitFor(alice, Event("stall", [](const nlohmann::json& l) { return l["stalled"] == true; })));
  Admin({{"hold_stream", "alice"}, {"hold", false}});
  EXPECT_TRUE(WaitFor(alice, Event("stall", [](const nlohmann::json& l) { return l["stalled"] == false; })));

  // bob's probe is killed: its slot is disconnected at a tick; a new probe
  // under its id gets slot 1 back and is connected again.
  // (The relay notices the lost link after its disconnect time-out, 10 s.)
  auto bitsSeen = [&](engine::ChildProcess& p, std::vector<int32_t> bits) {
    return WaitFor(p, [&](const nlohmann::json&) {
      std::vector<int32_t> seen;
      for (const auto& [tick, b] : Marks(p)) seen.push_back(b);
      return seen == bits;
    }, 20);
  };
  sessionProbes_[1]->Kill();
  ASSERT_TRUE(bitsSeen(alice, {1, 3, 1})) << "alice alone, bob in, bob gone";
  engine::ChildProcess& again = StartSessionProbe("bob", 4, {"--ticks", "0"});
  ASSERT_TRUE(WaitFor(again, Event("started")));
  EXPECT_EQ(Events(again, "started").at(0)["slot"], 1);
  ASSERT_TRUE(bitsSeen(alice, {1, 3, 1, 3}));
  // The lost link shows after the relay's disconnect time-out (10 s), past
  // tick 600, when the ring no longer reaches tick 1: the new probe starts
  // from the agreed snapshot (before or after the disconnect, as the timing
  // falls), and from there it sees what alice saw, on the same ticks.
  ASSERT_TRUE(WaitFor(again, [&](const nlohmann::json&) {
    const auto m = Marks(again);
    return !m.empty() && m.back().second == 3 && m.back().first == Marks(alice).back().first;
  }, 20));
  const auto seen = Marks(again), all = Marks(alice);
  EXPECT_GT(seen[0].first, 500) << "its stream began after a snapshot";
  std::vector<std::pair<int32_t, int32_t>> after;
  for (const auto& mark : all)
    if (mark.first > seen[0].first) after.push_back(mark);
  EXPECT_EQ(std::vector(seen.begin() + 1, seen.end()), after) << "every mark after its first, on the same ticks";
  ASSERT_TRUE(WaitFor(again, [&](const nlohmann::json& l) { return l.contains("checksum"); }));
  const auto mine = Checksums(again), theirs = Checksums(alice);
  for (const auto& [tick, sum] : mine)
    if (theirs.count(tick)) {
      EXPECT_EQ(sum, theirs.at(tick)) << "tick " << tick;
    }
}

TEST_F(SessionProbeTest, AHeldStartHandshakeTimesOut) {
  Admin({{"hold_starts", true}});
  engine::ChildProcess& late = StartSessionProbe("dave", 1, {"--start-timeout-ms", "2000"});
  EXPECT_TRUE(WaitFor(late, Event("start_timed_out"), 10));
  Admin({{"hold_starts", false}});
}

}  // namespace
