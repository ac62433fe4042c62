/*
 * Drives RelayServer directly, with no transport and no real time: a test reports connections,
 * packets and losses by peer id, moves the manual clock, calls Tick and looks at what TakeOutgoing
 * hands back. Relay bundles the server with its clock, and its Hello does the connecting and
 * greeting. The free helpers sift a drained list for closes and decoded room notices. Draining
 * empties the queue, so a step sees just what was queued since the last drain, and leftovers have
 * to be drained before the step under test.
 */
#include "platform/relay/server/relay_server.h"

#include <gtest/gtest.h>

#include "platform/relay/relay_ticket.h"

namespace relay::server {
namespace {

const std::string kKey(32, '\x33');
// A fixed wall time makes the expiry cases exact to the millisecond, whatever the real clock says.
constexpr int64_t kNow = 1'750'000'000'000;
constexpr int64_t kTimeout = 10'000;

// One relay process on a manual clock, with the name server and two regions.
struct Relay {
  // The times must be declared ahead of server: members are initialised in this order, and the
  // server's constructor already reads the monotonic clock. The clock functions capture this, so a
  // Relay must stay where it was built.
  int64_t monotonic = 1000;
  int64_t wall = kNow;
  RelayServer server;
  explicit Relay(bool development = false)
      : server(ServerOptions{{{"eu", 5001}, {"us", 5002}}, development, kKey, kTimeout, {}, {}},
               RelayClock{[this] { return monotonic; }, [this] { return wall; }}) {}

  // Connects the peer to a host and says hello; gives what the server did.
  std::vector<Outgoing> Hello(PeerId peer, int host, const std::string& userId, std::optional<std::string> ticket) {
    // Host 0 is eu and 1 is us, by their place in the options. The result holds packets for other
    // peers too, such as the close of a peer whose id is taken over.
    server.Connected(peer, host);
    relay::Hello hello;
    hello.userId = userId;
    hello.ticket = std::move(ticket);
    server.Received(peer, kControlChannel, Encode(hello));
    return server.TakeOutgoing();
  }
};

std::optional<DisconnectCause> ClosedWith(const std::vector<Outgoing>& out, PeerId peer) {
  // Gives the first close queued for the peer; nullopt means it was sent packets at most.
  for (const Outgoing& o : out)
    if (o.peer == peer && o.close) return o.close;
  return std::nullopt;
}

bool AnyClose(const std::vector<Outgoing>& out) {
  return std::any_of(out.begin(), out.end(), [](const Outgoing& o) { return o.close.has_value(); });
}

// The room notices a peer was sent, decoded.
std::vector<RoomNotice> Notices(const std::vector<Outgoing>& out, PeerId peer) {
  std::vector<RoomNotice> notices;
  // Closes carry no bytes and are passed over, and so are other kinds of packets such as the
  // welcome, so a test need not count them.
  for (const Outgoing& o : out)
    if (o.peer == peer && !o.close && IsRoomNotice(o.bytes)) notices.push_back(*DecodeRoomNotice(o.bytes));
  return notices;
}

template <class T>
std::vector<T> Only(const std::vector<RoomNotice>& notices) {
  std::vector<T> got;
  // Keeps the order of sending, so index 0 is the first notice of that type.
  for (const RoomNotice& notice : notices)
    if (auto* n = std::get_if<T>(&notice)) got.push_back(*n);
  return got;
}

std::string Ticket(const std::string& id, int64_t expiry = kNow + 60'000, const std::string& key = kKey) {
  return IssueRelayTicket(key, id, expiry).value();
}

TEST(RelayServerTest, TicketTable) {
  struct Case {
    const char* what;
    std::string userId;
    std::optional<std::string> ticket;
    std::optional<DisconnectCause> refused;
  } cases[] = {
      {"valid", "alice", Ticket("alice"), std::nullopt},
      {"another id's ticket", "alice", Ticket("bob"), DisconnectCause::BadTicket},
      {"a wrong key", "alice", Ticket("alice", kNow + 60'000, std::string(32, 'w')), DisconnectCause::BadTicket},
      {"expired by 1 ms", "alice", Ticket("alice", kNow - 1), DisconnectCause::TicketExpired},
      {"valid to the ms", "alice", Ticket("alice", kNow), std::nullopt},
      {"malformed", "alice", "not-a-ticket", DisconnectCause::BadTicket},
      {"missing", "alice", std::nullopt, DisconnectCause::BadTicket},
      {"a ~ id", "~alice", Ticket("alice"), DisconnectCause::BadTicket},
  };
  for (const Case& c : cases) {
    // A fresh relay for each case keeps an earlier alice from being taken over, which would add a
    // close to the output. The table puts the edge of expiry between kNow, which is still valid,
    // and kNow - 1, which is not.
    Relay relay;
    auto out = relay.Hello(1, 0, c.userId, c.ticket);
    EXPECT_EQ(ClosedWith(out, 1), c.refused) << c.what;
    if (!c.refused) {
      ASSERT_FALSE(out.empty()) << c.what;
      // The welcome is queued before the counters, so it is the first packet.
      EXPECT_EQ(DecodeWelcome(out[0].bytes)->userId, c.userId) << c.what;
      EXPECT_EQ(relay.server.PeerOf(c.userId), 1u) << c.what;
    }
  }
}

TEST(RelayServerTest, AnonymousAndDevelopmentIds) {
  Relay relay;
  auto out = relay.Hello(1, 0, "", std::nullopt);
  ASSERT_FALSE(ClosedWith(out, 1));
  std::string id = DecodeWelcome(out[0].bytes)->userId;
  // One "~" and two hex digits for each of eight random bytes: 1 + 16.
  EXPECT_EQ(id.size(), 17u);
  EXPECT_EQ(id[0], '~');
  // Both peers are on the same region, so the two welcomes can differ only in the random id.
  EXPECT_NE(relay.Hello(2, 0, "", std::nullopt)[0].bytes, out[0].bytes);

  Relay development(true);
  EXPECT_FALSE(ClosedWith(development.Hello(1, 1, "anyone", std::nullopt), 1));
  EXPECT_EQ(development.server.PeerOf("anyone"), 1u);
  // Taking ids as sent stops short of the "~" ones, which stay reserved for anonymous peers.
  EXPECT_EQ(ClosedWith(development.Hello(2, 1, "~x", std::nullopt), 2), DisconnectCause::BadTicket);
}

TEST(RelayServerTest, NameServerListsRegions) {
  Relay relay;
  auto out = relay.Hello(7, kNameServerHost, "alice", Ticket("alice"));
  // The welcome and the list, and nothing more: the name server sends no counters.
  ASSERT_EQ(out.size(), 2u);
  auto regions = DecodeRegionList(out[1].bytes);
  ASSERT_TRUE(regions);
  EXPECT_EQ(regions->regions, (std::vector<RegionEntry>{{"eu", 5001}, {"us", 5002}}));
  EXPECT_FALSE(relay.server.PeerOf("alice"));  // the name server holds no user
}

TEST(RelayServerTest, ANewConnectionTakesOverTheUserId) {
  Relay relay;
  relay.Hello(1, 0, "alice", Ticket("alice"));
  // The second connection goes to the other region, which shows that an id is unique across
  // regions and not just within one.
  auto out = relay.Hello(2, 1, "alice", Ticket("alice"));
  EXPECT_EQ(ClosedWith(out, 1), DisconnectCause::UserIdInUse);
  EXPECT_FALSE(ClosedWith(out, 2));
  EXPECT_EQ(relay.server.PeerOf("alice"), 2u);
  // The old peer's late end does not unseat the new one.
  relay.server.Lost(1);
  EXPECT_EQ(relay.server.PeerOf("alice"), 2u);
  relay.server.Lost(2);
  EXPECT_FALSE(relay.server.PeerOf("alice"));
}

TEST(RelayServerTest, MalformedMessagesAndOtherVersionsClose) {
  relay::Hello other;
  other.version = kProtocolVersion + 1;
  relay::Hello hello;
  Bytes truncated = Encode(hello);
  // Without its last byte the message still announces itself as a hello, so this exercises the
  // decoder and not the check of the kind.
  truncated.pop_back();
  struct Case {
    const char* what;
    uint8_t channel;
    Bytes bytes;
    DisconnectCause cause;
  } cases[] = {
      {"another version", kControlChannel, Encode(other), DisconnectCause::ProtocolMismatch},
      {"truncated hello", kControlChannel, truncated, DisconnectCause::ServerLogic},
      {"empty packet", kControlChannel, {}, DisconnectCause::ServerLogic},
      {"unknown kind", kControlChannel, {0xee, 1, 2}, DisconnectCause::ServerLogic},
      {"a reply kind", kControlChannel, Encode(Welcome{"a", "eu"}), DisconnectCause::ServerLogic},
      {"hello on the event channel", kEventChannel, Encode(hello), DisconnectCause::ServerLogic},
  };
  for (const Case& c : cases) {
    // In development mode no ticket is asked for, so a close can come only from the message or its
    // channel.
    Relay relay(true);
    relay.server.Connected(1, 0);
    relay.server.Received(1, c.channel, c.bytes);
    EXPECT_EQ(ClosedWith(relay.server.TakeOutgoing(), 1), c.cause) << c.what;
  }
  // After a good hello, a second one is malformed too.
  Relay relay(true);
  relay.Hello(1, 0, "alice", std::nullopt);
  // This hello would be accepted as a first message; it is refused because the peer has been
  // greeted already.
  relay.server.Received(1, kControlChannel, Encode(hello));
  EXPECT_EQ(ClosedWith(relay.server.TakeOutgoing(), 1), DisconnectCause::ServerLogic);
  EXPECT_FALSE(relay.server.PeerOf("alice"));
  // Packets still in flight from a closed peer are ignored.
  relay.server.Received(1, kControlChannel, Bytes{0xee});
  EXPECT_TRUE(relay.server.TakeOutgoing().empty());
}

TEST(RelayServerTest, SilentPeersAreDroppedAfterTheTimeOut) {
  Relay relay;
  relay.Hello(1, 0, "alice", Ticket("alice"));
  relay.server.Connected(2, 0);  // never says hello
  // Exactly the time-out, which is still allowed; the one millisecond added further down crosses
  // the limit.
  relay.monotonic += kTimeout;
  relay.server.Tick();
  // Looks for closes only, since a tick may also push counters.
  EXPECT_FALSE(AnyClose(relay.server.TakeOutgoing()));
  relay.monotonic += 1;
  relay.server.Tick();
  auto out = relay.server.TakeOutgoing();
  EXPECT_EQ(ClosedWith(out, 1), DisconnectCause::ClientTimeout);
  // Both peers were silent equally long; the cause differs because this one never said hello.
  EXPECT_EQ(ClosedWith(out, 2), DisconnectCause::ServerLogic);

  // Signs of life keep a peer.
  relay.Hello(3, 1, "bob", Ticket("bob"));
  relay.monotonic += kTimeout;
  relay.server.Heard(3);
  // The peer was heard half-way, so 20000 ms after its hello the silence is just 10000 ms and it
  // stays.
  relay.monotonic += kTimeout;
  relay.server.Tick();
  EXPECT_FALSE(AnyClose(relay.server.TakeOutgoing()));
  EXPECT_EQ(relay.server.Stats()["closes"]["ClientTimeout"], 1);
}

TEST(RelayServerTest, RoomsLiveOnTheRegionHosts) {
  Relay relay(true);
  // Drains after the request, so the returned list holds what that request caused, for all peers.
  auto send = [&](PeerId peer, const RoomRequest& request, uint8_t channel = kControlChannel) {
    relay.server.Received(peer, channel, Encode(request));
    return relay.server.TakeOutgoing();
  };
  auto welcome = relay.Hello(1, 0, "alice", std::nullopt);
  // The fields are players in rooms, players outside and rooms: alice alone is {0, 1, 0}. She is
  // counted in the set she gets herself.
  EXPECT_EQ(Only<OnlineCounters>(Notices(welcome, 1)), (std::vector<OnlineCounters>{{0, 1, 0}}));
  relay.Hello(2, 0, "bob", std::nullopt);
  RoomOptions options;
  // A time to live above zero keeps the place of a player who lost the connection; bob's rejoin
  // further down depends on it.
  options.playerTtlMs = 10'000;
  ASSERT_EQ(Only<JoinedRoom>(Notices(send(1, CreateRoom{"eu-abcd", options, {}, {}}), 1)).size(), 1u);
  auto joined = send(2, JoinRoom{"eu-abcd", {}});
  // The creator is actor 1, so bob is 2; the rejoin must give him that number again.
  EXPECT_EQ(Only<JoinedRoom>(Notices(joined, 2)).at(0).room.localActor, 2);
  EXPECT_EQ(Only<PlayerEntered>(Notices(joined, 1)).size(), 1u);

  // A new connection under bob's id makes the old one's player inactive; it
  // rejoins as the same actor.
  auto takeOver = relay.Hello(3, 0, "bob", std::nullopt);
  EXPECT_EQ(ClosedWith(takeOver, 2), DisconnectCause::UserIdInUse);
  ASSERT_EQ(Only<PlayerLeft>(Notices(takeOver, 1)).size(), 1u);
  EXPECT_TRUE(Only<PlayerLeft>(Notices(takeOver, 1))[0].inactive);
  EXPECT_EQ(Only<JoinedRoom>(Notices(send(3, RejoinRoom{"eu-abcd"}), 3)).at(0).room.localActor, 2);

  // Unreliable events travel on the event channel, to it and from it.
  auto event = send(3, RaiseEvent{71, Value{}, EventReceivers::Master, {}, false}, kEventChannel);
  // Just one packet, because the event is for the master client alone, and that is alice, who
  // created the room.
  ASSERT_EQ(event.size(), 1u);
  EXPECT_EQ(event[0].channel, kEventChannel);
  EXPECT_EQ(event[0].peer, 1u);

  // The counters reach the peers outside rooms after the welcome, and then
  // each interval when they changed; other regions have their own.
  EXPECT_EQ(Only<OnlineCounters>(Notices(relay.Hello(4, 0, "carol", std::nullopt), 4)),
            (std::vector<OnlineCounters>{{2, 1, 1}}));
  // Alice, bob and carol are on eu and do not show in the counters of us.
  EXPECT_EQ(Only<OnlineCounters>(Notices(relay.Hello(5, 1, "dave", std::nullopt), 5)),
            (std::vector<OnlineCounters>{{0, 1, 0}}));
  // Frank makes it two outside the room and gets {2, 2, 1} with his welcome. Carol last saw {2, 1,
  // 1}, so the next interval has news for her only.
  relay.Hello(6, 0, "frank", std::nullopt);
  relay.monotonic += RoomSettings{}.counterIntervalMs;
  relay.server.Tick();
  auto pushed = relay.server.TakeOutgoing();
  EXPECT_EQ(Only<OnlineCounters>(Notices(pushed, 4)), (std::vector<OnlineCounters>{{2, 2, 1}}));
  EXPECT_TRUE(Notices(pushed, 6).empty());  // it has these
  EXPECT_TRUE(Notices(pushed, 5).empty());
  EXPECT_TRUE(Notices(pushed, 1).empty());  // in a room

  // A client that says goodbye leaves for good.
  relay.server.Lost(3, true);
  auto left = Only<PlayerLeft>(Notices(relay.server.TakeOutgoing(), 1));
  ASSERT_EQ(left.size(), 1u);
  // Unlike the take-over above, a goodbye is final, so the player is not reported as inactive.
  EXPECT_FALSE(left[0].inactive);

  Bytes truncated = Encode(RoomRequest{JoinRoom{"eu-abcd", {}}});
  truncated.pop_back();
  RoomOptions huge;
  // Beyond what a room accepts, so the request is well formed as a message but must still close
  // the peer.
  huge.maxPlayers = 17;
  struct Case {
    const char* what;
    int host;
    uint8_t channel;
    Bytes bytes;
  } cases[] = {
      {"on the name server", kNameServerHost, kControlChannel, Encode(RoomRequest{JoinRoom{"eu-abcd", {}}})},
      {"truncated", 0, kControlChannel, truncated},
      {"a reliable event on the event channel", 0, kEventChannel,
       Encode(RoomRequest{RaiseEvent{1, Value{}, EventReceivers::All, {}, true}})},
      {"a join on the event channel", 0, kEventChannel, Encode(RoomRequest{JoinRoom{"eu-abcd", {}}})},
      {"beyond the bounds", 0, kControlChannel, Encode(RoomRequest{CreateRoom{"x", huge, {}, {}}})},
  };
  for (const Case& c : cases) {
    // Peer 10 and erin can be used again for each case, because the close before has removed both
    // from the server.
    relay.Hello(10, c.host, "erin", std::nullopt);
    relay.server.Received(10, c.channel, c.bytes);
    EXPECT_EQ(ClosedWith(relay.server.TakeOutgoing(), 10), DisconnectCause::ServerLogic) << c.what;
  }
}

TEST(RelayServerTest, EachGameRoomHostsOneSessionOnItsOwnChannels) {
  Relay relay(true);
  auto room = [&](PeerId peer, const RoomRequest& request) {
    relay.server.Received(peer, kControlChannel, Encode(request));
    // The answers are thrown away so that the session checks below start from an empty queue.
    relay.server.TakeOutgoing();
  };
  auto session = [&](PeerId peer, const SessionRequest& request, uint8_t channel = kSessionChannel) {
    relay.server.Received(peer, channel, Encode(request));
    return relay.server.TakeOutgoing();
  };
  auto sessionNotices = [](const std::vector<Outgoing>& out, PeerId peer) {
    std::vector<SessionNotice> got;
    for (const Outgoing& o : out)
      if (o.peer == peer && !o.close && IsSessionNotice(o.bytes)) {
        // Ticks as well as joins have to come on the reliable session channel; the input channel
        // carries only what clients send.
        EXPECT_EQ(o.channel, kSessionChannel);
        got.push_back(*DecodeSessionNotice(o.bytes));
      }
    return got;
  };
  relay.Hello(1, 0, "alice", std::nullopt);
  relay.Hello(2, 0, "bob", std::nullopt);
  relay.Hello(3, 0, "carol", std::nullopt);
  room(1, CreateRoom{"eu-game", {}, {}, {}});
  room(2, JoinRoom{"eu-game", {}});

  // Outside a room a start goes nowhere.
  SessionStart start;
  // Must match the length of the inputs sent later, which are a single byte.
  start.inputBytes = 1;
  // Carol has said hello but is in no room. An empty result shows both that no session answered
  // and that she was not closed.
  EXPECT_TRUE(session(3, start).empty());

  // The first start creates the room's session; the user id is the checked one.
  auto joined = sessionNotices(session(1, start), 1);
  ASSERT_FALSE(joined.empty());
  // Slots are given in the order of the starts: alice gets 0 and bob 1.
  EXPECT_EQ(std::get<SessionJoined>(joined[0]).slot, 0);
  auto second = sessionNotices(session(2, start), 2);
  EXPECT_EQ(std::get<SessionJoined>(second[0]).slot, 1);
  // The list covers all six slots, and a free one is an empty name.
  EXPECT_EQ(std::get<SessionSlots>(second[1]).users, (std::vector<std::string>{"alice", "bob", "", "", "", ""}));
  EXPECT_EQ(relay.server.Stats()["sessions"], 1);

  // Inputs come unreliably on the input channel; ticks go out at the relay's pace.
  EXPECT_TRUE(session(2, SessionInput{1, {{9}}}, kSessionInputChannel).empty());
  // The relay has no microsecond clock here, so the session sees 17 ms as 17000 us, enough for one
  // tick.
  relay.monotonic += 17;
  relay.server.Tick();
  auto ticks = relay.server.TakeOutgoing();
  const auto toBob = sessionNotices(ticks, 2);
  ASSERT_EQ(toBob.size(), 1u);
  // Index 1 is bob's slot, so the 9 he sent comes back in his own place.
  EXPECT_EQ(std::get<SessionTick>(toBob[0]).inputs[1], std::vector<uint8_t>{9});
  // One bit for each slot: bits 0 and 1 are set for alice and bob.
  EXPECT_EQ(std::get<SessionTick>(toBob[0]).connected, 0b11);

  // A held stream waits for its release and then comes in order; so does a
  // held start's answer.
  relay.server.HoldSessionStream("bob", true);
  relay.monotonic += 17;
  relay.server.Tick();
  // The tick has run and is waiting in the queue for bob; the hold delays the message, not the
  // session.
  EXPECT_TRUE(sessionNotices(relay.server.TakeOutgoing(), 2).empty());
  relay.server.HoldSessionStream("bob", false);
  const auto released = sessionNotices(relay.server.TakeOutgoing(), 2);
  ASSERT_EQ(released.size(), 1u);
  // Bob received the tick before this one, so number 2 shows that nothing was dropped or repeated.
  EXPECT_EQ(std::get<SessionTick>(released[0]).tick, 2);
  relay.server.HoldSessionStarts(true);
  EXPECT_TRUE(sessionNotices(session(1, start), 1).empty()) << "a fresh start on the same link waits";
  // The release feeds the kept start through Received again, so its answer is in the next drain
  // without another packet from alice. She keeps slot 0 because the session knows her already.
  relay.server.HoldSessionStarts(false);
  EXPECT_EQ(std::get<SessionJoined>(sessionNotices(relay.server.TakeOutgoing(), 1).at(0)).slot, 0);

  // Leaving the room leaves the session; the last one out ends it.
  room(2, LeaveRoom{});
  // The two ways out are covered together: bob leaves by a room request, alice by her connection
  // ending with a goodbye.
  relay.server.Lost(1, true);
  relay.server.Tick();
  EXPECT_EQ(relay.server.Stats()["sessions"], 0);

  // An input on the reliable channel, anything else on the input channel, or
  // a malformed message closes the peer.
  Bytes cut = Encode(SessionRequest{start});
  // One byte short, so the kind is still a session request but the decoding fails.
  cut.pop_back();
  const std::vector<std::pair<uint8_t, Bytes>> bad = {
      {kSessionChannel, Encode(SessionRequest{SessionInput{1, {{1}}}})},
      {kSessionInputChannel, Encode(SessionRequest{start})},
      {kSessionChannel, cut},
  };
  for (const auto& [channel, bytes] : bad) {
    // Carol is still connected as peer 3 on the first round; the same peer under the same id is no
    // take-over, so she is simply greeted again. She is in no room, and the bad message closes her
    // all the same.
    relay.Hello(3, 0, "carol", std::nullopt);
    relay.server.Received(3, channel, bytes);
    EXPECT_EQ(ClosedWith(relay.server.TakeOutgoing(), 3), DisconnectCause::ServerLogic);
  }
}

}  // namespace
}  // namespace relay::server
