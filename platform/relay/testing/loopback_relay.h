// LoopbackRelay: a GoogleTest fixture that runs the real relay on loopback
// (ports 0, a fresh ticket key in a temporary services folder) and relay
// probes as child processes. Tests mint tickets with the relay's key, send
// probes commands and wait on their output lines with Expect(), which polls
// until a line matches or the deadline passes; it never sleeps a fixed time.
// On a failure every probe's output and the relay's log are printed. After
// TearDown no process the fixture started lives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/child_process.h"
#include "platform/net/child_server.h"

namespace relay::testing {

struct Probe {
  std::unique_ptr<engine::ChildProcess> process;
  std::string commands;  // the file the probe reads its commands from
  size_t seen = 0;       // output lines Expect() has looked at
  // The output lines so far, parsed.
  std::vector<nlohmann::json> Lines() const;
};

class LoopbackRelay : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // "127.0.0.1:PORT" of the name server.
  std::string NameServer() const;
  std::string Ticket(const std::string& userId, int64_t validForMs = 60'000) const;
  nlohmann::json Admin(const nlohmann::json& command) const;

  Probe& StartProbe();
  void Send(Probe& probe, const nlohmann::json& command) const;
  // A connect command for the id with a fresh ticket.
  nlohmann::json Connect(const std::string& userId, const std::string& region = "") const;
  // The first line after those already looked at that matches; nullopt when
  // none has by the deadline (a failure of the test, with the output printed).
  std::optional<nlohmann::json> Expect(Probe& probe, const std::function<bool(const nlohmann::json&)>& matches,
                                       double seconds = 10);
  // The probe's answer to a query (state, region, best region, round trip,
  // resends); null when none came.
  nlohmann::json Query(Probe& probe);
  // Lines that end in the state or with the callback given, or answer the op.
  static std::function<bool(const nlohmann::json&)> State(const std::string& name);
  static std::function<bool(const nlohmann::json&)> Callback(const std::string& name);
  static std::function<bool(const nlohmann::json&)> Reply(const std::string& op);

  std::unique_ptr<net::ChildServer> relay_;
  std::string key_;
  std::vector<std::unique_ptr<Probe>> probes_;
};

}  // namespace relay::testing
