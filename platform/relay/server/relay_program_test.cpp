// turfstorm-relay as a child process on loopback, spoken to by a bare ENet
// peer: the ready line, the name server's region list, region pings, checked
// ids, take-overs, admin kicks, its settings errors and its end on SIGTERM.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/child_process.h"
#include "platform/net/child_server.h"
#include "platform/relay/disconnect_cause.h"
#include "platform/relay/messages.h"
#include "platform/relay/relay_ticket.h"

namespace relay::server {
namespace {

// The build must define this macro as a string literal with the path of the relay binary; without
// it the file does not compile.
constexpr const char* kProgram = TURFSTORM_RELAY_BINARY;

// A file that cannot be opened reads as an empty string, so a missing ticket key shows up only in
// the length check of SetUp.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Ticket expiry is a wall-clock time, so the tickets issued here are dated by the system clock and
// not by the steady one that paces the waits below.
int64_t UnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// One bare ENet connection to one of the relay's hosts.
class Peer {
 public:
  // A host without an address only connects out: one peer, two channels, no bandwidth limits.
  // enet_host_connect merely starts the handshake, which completes while Connect services the
  // host.
  explicit Peer(int port) {
    host_ = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    peer_ = enet_host_connect(host_, &address, 2, 0);
  }
  // A reset sends no disconnect, so the relay sees a silent link here and not a client that said
  // goodbye.
  ~Peer() {
    if (connected_) enet_peer_reset(peer_);
    enet_host_destroy(host_);
  }

  bool Connect() { return Until(ENET_EVENT_TYPE_CONNECT) != nullptr; }
  void Send(const Bytes& bytes, uint8_t channel = kControlChannel) {
    // ENet copies the bytes into the packet, so the caller's buffer may go at once. The flush puts
    // the packet on the wire without waiting for the next service call.
    enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
  }
  void Hello(const std::string& userId, std::optional<std::string> ticket) {
    relay::Hello hello;
    hello.userId = userId;
    hello.ticket = std::move(ticket);
    Send(Encode(hello));
  }
  // The next message, empty when the connection ended (see cause()).
  std::optional<Bytes> Next() {
    // The event points into event_ and holds only until the next call of Until. Null also stands
    // for five seconds without a message, not just for an ended connection.
    const ENetEvent* event = Until(ENET_EVENT_TYPE_RECEIVE);
    if (!event) return std::nullopt;
    Bytes bytes(event->packet->data, event->packet->data + event->packet->dataLength);
    enet_packet_destroy(event->packet);
    return bytes;
  }
  // The cause the relay closed the connection with.
  std::optional<DisconnectCause> Closed() {
    // If an earlier wait already saw the disconnect, no second event will come, so the stored
    // cause is returned at once. Still being connected after the wait gives nullopt.
    if (connected_) Until(ENET_EVENT_TYPE_DISCONNECT);
    return connected_ ? std::nullopt : cause_;
  }

 private:
  // Services until an event of that type (or the end), at most 5 s.
  const ENetEvent* Until(ENetEventType type) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      // Waiting in slices of 20 ms lets the deadline be checked between them; a service error is
      // retried like an idle slice until the time is up.
      if (enet_host_service(host_, &event_, 20) <= 0) continue;
      if (event_.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
      if (event_.type == ENET_EVENT_TYPE_DISCONNECT) {
        connected_ = false;
        // The event's data field carries the code the relay disconnected with. A disconnect ends a
        // wait for any other event with null, so Connect and Next do not sit out the five seconds.
        cause_ = DisconnectCauseFromCode(event_.data);
        return type == ENET_EVENT_TYPE_DISCONNECT ? &event_ : nullptr;
      }
      if (event_.type == type) return &event_;
      // A received packet belongs to the receiver. One that is not waited for, such as a welcome
      // while Closed waits, has to be freed here or it leaks.
      if (event_.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event_.packet);
    }
    return nullptr;
  }

  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  ENetEvent event_{};
  bool connected_ = false;
  std::optional<DisconnectCause> cause_;
};

class RelayProgramTest : public ::testing::Test {
 protected:
  // ENet's global set-up has to come before the first enet_host_create, so it runs once ahead of
  // the suite's tests.
  static void SetUpTestSuite() { ASSERT_EQ(enet_initialize(), 0); }

  void SetUp() override {
    // Port 0 leaves the choice of free ports to the system, so runs side by side do not collide;
    // tests look the real ones up by name with port().
    auto started = net::ChildServer::Start({kProgram, "relay/settings.json", "", {"--port", "0"}, {}});
    ASSERT_TRUE(started.ok()) << started.error().message;
    relay_ = std::move(started.value());
    // Sharing the relay's own key lets the tests issue tickets that it accepts.
    key_ = Read(relay_->services() + "/keys/relay_ticket.key");
    ASSERT_EQ(key_.size(), 32u);
  }

  std::string Ticket(const std::string& id, int64_t expiry) { return IssueRelayTicket(key_, id, expiry).value(); }
  std::string Ticket(const std::string& id) { return Ticket(id, UnixMs() + 60'000); }

  // A peer on the region host that said hello and was welcomed.
  std::unique_ptr<Peer> Welcomed(const std::string& region, const std::string& id) {
    auto peer = std::make_unique<Peer>(relay_->port(region));
    EXPECT_TRUE(peer->Connect());
    peer->Hello(id, Ticket(id));
    auto welcome = peer->Next();
    EXPECT_TRUE(welcome && DecodeWelcome(*welcome) && DecodeWelcome(*welcome)->userId == id);
    return peer;
  }

  std::unique_ptr<net::ChildServer> relay_;
  std::string key_;
};

TEST_F(RelayProgramTest, NameServerListsTheRegionsOfTheReadyLineAndRegionsEchoPings) {
  auto line = nlohmann::json::parse(relay_->process().readyLine());
  EXPECT_EQ(line["server"], "turfstorm-relay");
  EXPECT_EQ(line["auth"], "ticket");
  // Seven regions and the name server make eight ports; the region list further down leaves the
  // name server out and has seven.
  EXPECT_EQ(line["ports"].size(), 8u);

  Peer names(relay_->port("name_server"));
  ASSERT_TRUE(names.Connect());
  names.Hello("alice", Ticket("alice"));
  auto welcome = names.Next();
  ASSERT_TRUE(welcome && DecodeWelcome(*welcome));
  // The welcome has to be taken first: the name server sends it ahead of the list on the same
  // reliable channel, which keeps their order.
  auto list = names.Next();
  ASSERT_TRUE(list);
  auto regions = DecodeRegionList(*list);
  ASSERT_TRUE(regions);
  ASSERT_EQ(regions->regions.size(), 7u);
  for (const RegionEntry& region : regions->regions) EXPECT_EQ(region.port, relay_->port(region.code)) << region.code;

  // A ping is a bare datagram to the region's port, with no ENet connection and no hello. The
  // receive time-out of 2 s turns a lost echo into a failed check on n instead of a hang.
  int udp = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(relay_->port("eu")));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  timeval wait{2, 0};
  setsockopt(udp, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  Bytes ping = EncodePing(0xfeedbeef);
  sendto(udp, ping.data(), ping.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  uint8_t echo[64];
  ssize_t n = recv(udp, echo, sizeof echo, 0);
  close(udp);
  ASSERT_EQ(n, static_cast<ssize_t>(kPingBytes));
  EXPECT_EQ(DecodePing(std::span<const uint8_t>(echo, kPingBytes)), 0xfeedbeefu);
}

TEST_F(RelayProgramTest, IdsAreCheckedAndANewConnectionTakesOver) {
  struct Case {
    const char* what;
    std::string userId;
    std::optional<std::string> ticket;
    DisconnectCause cause;
  } cases[] = {
      {"another id's ticket", "alice", Ticket("bob"), DisconnectCause::BadTicket},
      {"a wrong key", "alice", IssueRelayTicket(std::string(32, 'w'), "alice", UnixMs() + 60'000).value(),
       DisconnectCause::BadTicket},
      {"expired", "alice", Ticket("alice", UnixMs() - 1000), DisconnectCause::TicketExpired},
      {"malformed", "alice", "x.y.z", DisconnectCause::BadTicket},
      {"a ~ id", "~alice", Ticket("alice"), DisconnectCause::BadTicket},
  };
  // Each case needs a connection of its own, because the relay closes the peer on refusing its
  // hello.
  for (const Case& c : cases) {
    Peer peer(relay_->port("eu"));
    ASSERT_TRUE(peer.Connect()) << c.what;
    peer.Hello(c.userId, c.ticket);
    EXPECT_EQ(peer.Closed(), c.cause) << c.what;
  }

  // One table of user ids spans the region hosts, so a connection to us ends the one on eu.
  auto first = Welcomed("eu", "alice");
  auto second = Welcomed("us", "alice");
  EXPECT_EQ(first->Closed(), DisconnectCause::UserIdInUse);

  auto kicked = relay_->Admin({{"kick", "alice"}, {"cause", "ServerUnknownReason"}});
  ASSERT_TRUE(kicked.ok());
  EXPECT_EQ(kicked.value()["kicked"], true);
  EXPECT_EQ(second->Closed(), DisconnectCause::ServerUnknownReason);
  auto bob = Welcomed("eu", "bob");
  // Without a cause in the command the peer is closed with ServerLogic, as checked next.
  ASSERT_TRUE(relay_->Admin({{"kick", "bob"}}).ok());
  EXPECT_EQ(bob->Closed(), DisconnectCause::ServerLogic);

  auto stats = relay_->Admin({{"stats", true}});
  ASSERT_TRUE(stats.ok());
  EXPECT_EQ(stats.value()["closes"]["UserIdInUse"], 1);
  // Neither the key nor a ticket reaches the relay's output.
  std::string output = relay_->Log() + relay_->process().Stdout();
  // Only the first 20 characters are searched for, as this ticket is issued afresh with an expiry
  // of its own and need not equal one that was sent.
  EXPECT_EQ(output.find(Ticket("alice").substr(0, 20)), std::string::npos);
  EXPECT_EQ(output.find(key_), std::string::npos);

  EXPECT_EQ(relay_->process().Stop(), 0);
}

TEST_F(RelayProgramTest, MalformedMessagesAndOtherVersionsClose) {
  Peer garbage(relay_->port("eu"));
  ASSERT_TRUE(garbage.Connect());
  garbage.Send({0xee, 0x01});
  EXPECT_EQ(garbage.Closed(), DisconnectCause::ServerLogic);

  Peer other(relay_->port("eu"));
  ASSERT_TRUE(other.Connect());
  relay::Hello hello;
  // The hello carries neither id nor ticket, yet the cause is ProtocolMismatch: the version is
  // judged before the id.
  hello.version = kProtocolVersion + 1;
  other.Send(Encode(hello));
  EXPECT_EQ(other.Closed(), DisconnectCause::ProtocolMismatch);
}

TEST(RelayProgramModesTest, SettingsErrorsExitTwoAndDevelopmentModeSaysSo) {
  namespace fs = std::filesystem;
  // mkdtemp writes the chosen name over the six X characters, so this must be a writable array and
  // not a pointer to a literal.
  char name[] = "/tmp/relay-modes-XXXXXX";
  std::string dir = mkdtemp(name);
  ASSERT_EQ(engine::ChildProcess::Run({kProgram, {"init", "--services", dir}, {}, 0}).value(), 0);
  std::string key = Read(dir + "/keys/relay_ticket.key");
  // A second init on the same directory must keep the key; a new one would void every ticket
  // issued under the old.
  ASSERT_EQ(engine::ChildProcess::Run({kProgram, {"init", "--services", dir}, {}, 0}).value(), 0);
  EXPECT_EQ(Read(dir + "/keys/relay_ticket.key"), key);

  std::string settings = dir + "/relay/settings.json";
  auto serve = [&](const std::string& path) {
    return engine::ChildOptions{kProgram, {"serve", "--settings", path, "--port", "0"}, {}, 10};
  };
  // Ticket mode cannot start without its key. The file is moved, not emptied, so the exit code
  // below is for a missing key.
  fs::rename(dir + "/keys/relay_ticket.key", dir + "/keys/moved.key");
  EXPECT_EQ(engine::ChildProcess::Run(serve(settings)).value(), 2);
  EXPECT_EQ(engine::ChildProcess::Run(serve(dir + "/missing.json")).value(), 2);
  // The port is valid here, so it is the unknown name that makes the settings fail.
  std::ofstream(dir + "/bad.json") << R"({"port": 0, "colour": "red"})";
  EXPECT_EQ(engine::ChildProcess::Run(serve(dir + "/bad.json")).value(), 2);

  std::ofstream(dir + "/dev.json") << R"({"port": 0, "regions": {"eu": 0}, "auth": {"mode": "development"}})";
  // The key file is still moved away at this point, and development mode starts all the same.
  auto started = engine::ChildProcess::Start(serve(dir + "/dev.json"));
  ASSERT_TRUE(started.ok()) << started.error().message;
  auto line = nlohmann::json::parse(started.value()->readyLine());
  EXPECT_EQ(line["auth"], "development");
  EXPECT_NE(started.value()->Stderr().find("turfstorm-relay: development mode: user ids are not checked"),
            std::string::npos);
  EXPECT_EQ(started.value()->Stop(), 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace relay::server
