/*
 * Runs the relay and its probes as child processes and lets a test talk to them. Commands reach a
 * probe as JSON lines appended to its file, and answers come back as JSON lines on its standard
 * output, which Expect() polls. SetUp() has to succeed first, because the ports, the services
 * folder and the ticket key come from the running relay. Each probe's seen index is the shared
 * state: Expect() and Query() move it forward and never back.
 */
#include "platform/relay/testing/loopback_relay.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/relay/relay_ticket.h"

namespace relay::testing {

namespace {

// Wall-clock time, because a ticket's expiry is an absolute moment; the steady clock that Expect()
// uses for its deadline has no fixed epoch.
int64_t UnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Parses the whole output again on each call, so a line keeps its index as more are added and
// Probe::seen stays valid between calls.
std::vector<nlohmann::json> Probe::Lines() const {
  std::vector<nlohmann::json> lines;
  std::istringstream out(process->Stdout());
  for (std::string line; std::getline(out, line);) {
    // With exceptions off, text that is not JSON comes back as a discarded value and is skipped.
    // An object still being written at the end is skipped the same way and turns up whole in a
    // later call.
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
  }
  return lines;
}

void LoopbackRelay::SetUp() {
  // Port 0 lets the system pick free ports, so fixtures can run side by side; port() tells which
  // were taken.
  auto started = net::ChildServer::Start({TURFSTORM_RELAY_BINARY, "relay/settings.json", "", {"--port", "0"}, {}});
  ASSERT_TRUE(started.ok()) << started.error().message;
  relay_ = std::move(started.value());
  std::ifstream in(relay_->services() + "/keys/relay_ticket.key");
  std::stringstream key;
  key << in.rdbuf();
  key_ = key.str();
}

void LoopbackRelay::TearDown() {
  if (HasFailure()) {
    for (const auto& probe : probes_)
      std::cerr << "---- probe " << probe->process->pid() << "\n" << probe->process->Stdout() << probe->process->Stderr();
    if (relay_) std::cerr << "---- relay\n" << relay_->Log();
  }
  // The pids are copied out first, since the handles that know them are destroyed just below.
  std::vector<pid_t> pids;
  for (const auto& probe : probes_) pids.push_back(probe->process->pid());
  if (relay_) pids.push_back(relay_->process().pid());
  probes_.clear();
  relay_.reset();
  // Signal 0 delivers nothing and only asks whether the pid exists. A child that exited but was
  // not reaped still counts as existing, so this checks the reaping too.
  for (pid_t pid : pids) EXPECT_NE(kill(pid, 0), 0) << "pid " << pid << " still lives";
}

std::string LoopbackRelay::NameServer() const { return "127.0.0.1:" + std::to_string(relay_->port("name_server")); }

std::string LoopbackRelay::Ticket(const std::string& userId, int64_t validForMs) const {
  return IssueRelayTicket(key_, userId, UnixMs() + validForMs).value();
}

// Uses EXPECT because ASSERT cannot return from a function with a result. A failed call yields
// null, so a caller's comparison with a field fails as well.
nlohmann::json LoopbackRelay::Admin(const nlohmann::json& command) const {
  auto answer = relay_->Admin(command);
  EXPECT_TRUE(answer.ok()) << (answer.ok() ? "" : answer.error().message);
  return answer.ok() ? answer.value() : nlohmann::json();
}

Probe& LoopbackRelay::StartProbe() {
  auto probe = std::make_unique<Probe>();
  probe->commands = relay_->services() + "/probe-" + std::to_string(probes_.size()) + ".commands";
  // Creates the empty file before the probe starts, so it is there to be opened.
  std::ofstream(probe->commands).flush();
  auto started = engine::ChildProcess::Start({TURFSTORM_RELAY_PROBE_BINARY, {"--commands", probe->commands}, {}, 30});
  EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error().message);
  if (started.ok()) probe->process = std::move(started.value());
  probes_.push_back(std::move(probe));
  // The reference stays good when more probes are started: the vector may move its pointers, but
  // not the probes they own.
  return *probes_.back();
}

void LoopbackRelay::Send(Probe& probe, const nlohmann::json& command) const {
  // The stream closes on return, which flushes the line. dump() without an indent writes no line
  // breaks, so one command is one line.
  std::ofstream out(probe.commands, std::ios::app);
  out << command.dump() << "\n";
}

// Only builds the command, so a test can add fields before Send(). The ticket's lifetime already
// runs from here.
nlohmann::json LoopbackRelay::Connect(const std::string& userId, const std::string& region) const {
  return {{"op", "connect"}, {"user", userId}, {"ticket", Ticket(userId)}, {"region", region}, {"name_server", NameServer()}};
}

std::optional<nlohmann::json> LoopbackRelay::Expect(Probe& probe,
                                                    const std::function<bool(const nlohmann::json&)>& matches,
                                                    double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    std::vector<nlohmann::json> lines = probe.Lines();
    for (; probe.seen < lines.size(); ++probe.seen) {
      if (matches(lines[probe.seen])) return lines[probe.seen++];
    }
    // Checked after the scan, so the output is looked at once even with a timeout of zero.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ADD_FAILURE() << "no matching line from probe " << probe.process->pid() << " within " << seconds << " s";
  return std::nullopt;
}

std::function<bool(const nlohmann::json&)> LoopbackRelay::State(const std::string& name) {
  // The array test also keeps out query replies, whose "state" is a plain string. The name is
  // captured by value because the function outlives the argument.
  return [name](const nlohmann::json& line) { auto state = line.find("state");
    return state != line.end() && state->is_array() && state->size() == 2 && (*state)[1] == name; };
}

// Events printed before the reply are skipped for good, so expect those first.
nlohmann::json LoopbackRelay::Query(Probe& probe) {
  Send(probe, {{"op", "query"}});
  return Expect(probe, Reply("query")).value_or(nlohmann::json());
}

std::function<bool(const nlohmann::json&)> LoopbackRelay::Reply(const std::string& op) {
  return [op](const nlohmann::json& line) { return line.value("reply", "") == op; };
}

std::function<bool(const nlohmann::json&)> LoopbackRelay::Callback(const std::string& name) {
  return [name](const nlohmann::json& line) { return line.value("callback", "") == name; };
}

}  // namespace relay::testing
