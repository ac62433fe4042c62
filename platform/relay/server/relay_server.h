// RelayServer: the relay's logic for every host of one process (the name
// server and one host per region), apart from the transport. The transport
// reports connections, packets, signs of life and lost links by peer id; the
// server answers with packets to send and peers to close (TakeOutgoing).
//
// A peer's first message must be a hello of this protocol version. In ticket
// mode the hello's id must be the one its ticket names; an empty id connects
// as "~" and random hex, an id no ticket names. In development mode any id
// but a "~" one is taken as sent. On a region host a second peer under an id
// replaces the first, which is closed with UserIdInUse. The name server
// answers a hello with the region list. A malformed message closes the peer
// with ServerLogic, a hello of another version with ProtocolMismatch.
//
// Each region host keeps its rooms (Rooms); room requests are taken from
// greeted peers there. A peer that is closed, taken over or lost leaves its
// player inactive; one whose client said goodbye leaves its room for good.
// Peers on a region host outside rooms get the online counters after their
// welcome, and then each counter interval when they changed.
//
// Each game room gets a SessionHost with its first session start, on the
// session channels; it ends when no client runs it. Session requests from a
// peer outside a room are ignored; malformed ones close the peer.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/relay/disconnect_cause.h"
#include "platform/relay/messages.h"
#include "platform/relay/server/relay_clock.h"
#include "platform/relay/server/rooms.h"
#include "platform/relay/server/session_host.h"

namespace relay::server {

// Host numbers: the name server, then the regions in their order.
inline constexpr int kNameServerHost = -1;

struct ServerOptions {
  std::vector<RegionEntry> regions;
  bool developmentMode = false;
  std::string ticketKey;  // ticket mode
  // A peer heard from for longer than this, or one that has not said hello
  // within it, is dropped.
  int64_t disconnectTimeoutMs = 10'000;
  RoomSettings rooms;
  SessionHostOptions session;  // its player time-to-live comes from each room
};

struct Outgoing {
  PeerId peer = 0;
  uint8_t channel = kControlChannel;
  Bytes bytes;                           // when close is empty
  std::optional<DisconnectCause> close;  // close the peer with this cause
};

class RelayServer {
 public:
  RelayServer(ServerOptions options, RelayClock clock);

  void Connected(PeerId peer, int host);
  void Received(PeerId peer, uint8_t channel, std::span<const uint8_t> bytes);
  // Anything arrived from the peer (the transport's own keep-alives too).
  void Heard(PeerId peer);
  // The transport lost the link or finished closing it; saidGoodbye when the
  // client disconnected on purpose.
  void Lost(PeerId peer, bool saidGoodbye = false);
  // Drops the peers that stayed silent.
  void Tick();

  std::vector<Outgoing> TakeOutgoing();
  // When the next session tick falls due (monotonic microseconds), so that
  // the transport wakes in time; INT64_MAX when no session runs.
  int64_t NextSessionDueUs() const;

  // Closes the peer under the user id on a region host; false when none.
  bool Kick(const std::string& userId, DisconnectCause cause);
  std::optional<PeerId> PeerOf(const std::string& userId) const;
  // The user id a peer said hello as; empty before its hello.
  std::string UserIdOf(PeerId peer) const;
  nlohmann::json Stats() const;
  void SetCounterInterval(int64_t ms) { options_.rooms.counterIntervalMs = ms; }
  // Test switches: while held, the session's messages to that user wait (and
  // go out, in order, on release); session starts wait unanswered.
  void HoldSessionStream(const std::string& userId, bool hold);
  void HoldSessionStarts(bool hold);

 private:
  struct Peer {
    int host = kNameServerHost;
    int64_t lastHeard = 0;
    bool greeted = false;
    std::string userId;
    std::string nickname, appId, appVersion;
    std::optional<OnlineCounters> counters;  // as last sent
  };

  void Close(PeerId peer, DisconnectCause cause);
  void Send(PeerId peer, uint8_t channel, Bytes bytes);
  void Greet(PeerId peer, Peer& state, std::span<const uint8_t> bytes);
  // The id the hello may connect as, or the cause to refuse it with.
  std::optional<DisconnectCause> Admit(const Hello& hello, std::string& userId) const;
  void HandleRoomRequest(PeerId peer, const Peer& state, uint8_t channel, std::span<const uint8_t> bytes);
  void SendRoomNotices(Rooms& rooms);
  void HandleSessionRequest(PeerId peer, const Peer& state, uint8_t channel, std::span<const uint8_t> bytes);
  // The peer no longer plays in its room's session (left the room, lost).
  void LeaveSession(PeerId peer);
  void FlushSession(SessionHost& host);
  void PushCounters(int host, std::optional<PeerId> only = std::nullopt);

  ServerOptions options_;
  RelayClock clock_;
  std::map<PeerId, Peer> peers_;
  std::map<std::string, PeerId> users_;  // region hosts only
  std::vector<Outgoing> outgoing_;
  std::vector<Rooms> rooms_;  // by region host
  using SessionKey = std::pair<int, std::string>;  // host, room
  std::map<SessionKey, SessionHost> sessions_;
  std::map<PeerId, SessionKey> sessionOf_;
  std::set<std::string> heldStreams_;
  std::map<PeerId, std::vector<Bytes>> heldOut_;
  bool holdStarts_ = false;
  std::vector<std::pair<PeerId, Bytes>> heldStarts_;
  int64_t lastCounters_ = 0;
  std::map<std::string, int> closes_;  // by cause name
  int64_t connects_ = 0;
};

}  // namespace relay::server
