/*
 * Drives Rooms through whole player stories, such as create, join, drop, return and expiry, and
 * checks the notices each peer is sent. Host holds the clock, the Rooms under test and a growing
 * list of collected notices; requests go in through Do(), which drains the outgoing queue into
 * that list. Got(), Joined() and FailCode() then read the list by peer. Time stands still until a
 * test moves the clock, so deadlines can be tried on their last millisecond and one past it. Calls
 * made straight on the Rooms need a Collect() before their notices can be seen, and Clear()
 * separates one step's notices from the next.
 */
#include "platform/relay/server/rooms.h"

#include <gtest/gtest.h>

namespace relay::server {
namespace {

// One region host's rooms on a manual clock. Peer n is user "u<n>" of
// application "turfstorm", version "v1" unless given otherwise.
struct Host {
  int64_t now = 1000;
  // The clock closure keeps this Host's address and reads its `now` on each call, so assigning
  // `now` moves time for the rooms at once. A copied Host would still read the first one's clock;
  // build each in place.
  Rooms rooms{RoomSettings{}, [this] { return now; }};
  std::vector<RoomOutgoing> out;

  // The user id follows from the peer number, so a user who returns on a new connection can't be
  // made here: the tests build that RoomMember by hand, for example peer 12 as "u2".
  static RoomMember Member(PeerId peer, const std::string& version = "v1") {
    return RoomMember{peer, "u" + std::to_string(peer), "nick" + std::to_string(peer), "turfstorm", version};
  }
  // Returns what Handle() said: false means the request broke the bounds, while a refused
  // operation still returns true and shows up through FailCode().
  bool Do(PeerId peer, RoomRequest request, const std::string& version = "v1") {
    bool ok = rooms.Handle(Member(peer, version), std::move(request));
    Collect();
    return ok;
  }
  void Collect() {
    for (RoomOutgoing& o : rooms.TakeOutgoing()) out.push_back(std::move(o));
  }
  // The notices of a kind the peer got since the last Clear().
  template <class T>
  std::vector<T> Got(PeerId peer) const {
    // Notices keep the order in which they were sent, so tests may index the result or compare
    // first and last.
    std::vector<T> got;
    for (const RoomOutgoing& o : out)
      if (o.peer == peer)
        if (auto* notice = std::get_if<T>(&o.notice)) got.push_back(*notice);
    return got;
  }
  // The latest failure since Clear(). A later success doesn't remove it, so clear first when an
  // older refusal could be mistaken for the new answer.
  std::optional<int32_t> FailCode(PeerId peer) const {
    auto failed = Got<OperationFailed>(peer);
    if (failed.empty()) return std::nullopt;
    return failed.back().code;
  }
  // The joined notice's room, or nullopt.
  std::optional<RoomSnapshot> Joined(PeerId peer) const {
    // Like FailCode(), this looks at the latest notice since Clear(): a peer that joined and then
    // left still reads as joined until the list is cleared.
    auto joined = Got<JoinedRoom>(peer);
    if (joined.empty()) return std::nullopt;
    return joined.back().room;
  }
  void Clear() { out.clear(); }

  void Create(PeerId peer, const std::string& name, RoomOptions options = {},
              std::vector<std::string> expected = {}) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(Do(peer, CreateRoom{name, std::move(options), {}, std::move(expected)}));
    ASSERT_TRUE(Joined(peer)) << "u" << peer << " could not create " << name;
  }
};

// A visible, open room for the random-join cases. "R" is a property but not a lobby key, so a
// filter on it finds nothing. The two time-to-lives differ, 5 s for a player and 2 s for the empty
// room, so a test can tell which limit ended something.
RoomOptions Public(int32_t maxPlayers = 6) {
  RoomOptions options;
  options.maxPlayers = maxPlayers;
  options.properties = {{"U", 1}, {"V", 1}, {"R", 0}};
  options.lobbyKeys = {"V", "U"};
  options.playerTtlMs = 5000;
  options.emptyRoomTtlMs = 2000;
  return options;
}

int32_t Code(RoomError error) { return static_cast<int32_t>(error); }

TEST(RoomsTest, CreateJoinAndLeaveKeepActorNumbers) {
  Host host;
  host.Create(1, "eu-abcd");
  host.Do(2, JoinRoom{"eu-abcd", {{"T", -1}}});
  auto joined = host.Joined(2);
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->localActor, 2);
  EXPECT_EQ(joined->masterActor, 1);
  ASSERT_EQ(joined->players.size(), 2u);
  EXPECT_EQ(joined->players[0].userId, "u1");
  EXPECT_EQ(joined->players[1].properties, (Table{{"T", -1}}));
  ASSERT_EQ(host.Got<PlayerEntered>(1).size(), 1u);
  EXPECT_EQ(host.Got<PlayerEntered>(1)[0].player.actor, 2);

  host.Clear();
  // Leaving by request ends the player for good, hence `inactive` is false below. Actor 2 is used
  // up: u3 gets 3, and u2 on its return gets 4, not its old number.
  host.Do(2, LeaveRoom{});
  EXPECT_EQ(host.Got<LeftRoom>(2).size(), 1u);
  ASSERT_EQ(host.Got<PlayerLeft>(1).size(), 1u);
  EXPECT_FALSE(host.Got<PlayerLeft>(1)[0].inactive);
  host.Do(3, JoinRoom{"eu-abcd", {}});
  EXPECT_EQ(host.Joined(3)->localActor, 3);  // never reused
  host.Do(2, JoinRoom{"eu-abcd", {}});
  EXPECT_EQ(host.Joined(2)->localActor, 4);  // back after leaving: a new player

  // The relay names an unnamed room within the name rules.
  host.Do(5, CreateRoom{std::nullopt, Public(), {}, {}});
  ASSERT_TRUE(host.Joined(5));
  EXPECT_TRUE(IsValidRoomName(host.Joined(5)->name));
  EXPECT_TRUE(host.Got<JoinedRoom>(5)[0].created);
}

TEST(RoomsTest, EveryRefusalHasItsCode) {
  Host host;
  RoomOptions closed = Public(2);
  closed.open = false;
  // u1 and u2 fill "full". "shut" has one of its two seats free, so a refusal there can come from
  // its being closed and not from a lack of seats.
  host.Create(1, "full", Public(2));
  host.Do(2, JoinRoom{"full", {}});
  host.Create(3, "shut", closed);
  host.Clear();
  // The cases share one host and a clock that stands still, and u10 already sends eight joins by
  // name. The default limit is ten failures a minute, so further cases should use another peer or
  // they may be answered with TooManyFailedJoins. Some cases also pin the order of checks: u1 asks
  // for the closed "shut" and hears AlreadyInRoom, not RoomClosed. The name "a b" is
  // InvalidRequest for a create but NoSuchRoom for a join-or-create, which reports itself as a
  // Join.
  struct Case {
    const char* what;
    PeerId peer;
    RoomRequest request;
    int32_t code;
    RoomOperation operation;
  } cases[] = {
      {"name in use", 10, CreateRoom{"full", Public(), {}, {}}, Code(RoomError::NameInUse), RoomOperation::Create},
      {"full", 10, JoinRoom{"full", {}}, Code(RoomError::RoomFull), RoomOperation::Join},
      {"closed", 10, JoinRoom{"shut", {}}, Code(RoomError::RoomClosed), RoomOperation::Join},
      {"no such room", 10, JoinRoom{"nowhere", {}}, Code(RoomError::NoSuchRoom), RoomOperation::Join},
      {"a space", 10, JoinRoom{"eu-ab cd", {}}, Code(RoomError::NoSuchRoom), RoomOperation::Join},
      {"accented", 10, JoinRoom{"eu-\xc3\xa9t\xc3\xa9", {}}, Code(RoomError::NoSuchRoom), RoomOperation::Join},
      {"33 characters", 10, JoinRoom{std::string(33, 'a'), {}}, Code(RoomError::NoSuchRoom), RoomOperation::Join},
      {"join-or-create, bad name", 10, JoinOrCreateRoom{"a b", Public(), {}, {}}, Code(RoomError::NoSuchRoom),
       RoomOperation::Join},
      {"join-or-create, full", 10, JoinOrCreateRoom{"full", Public(), {}, {}}, Code(RoomError::RoomFull),
       RoomOperation::Join},
      {"create, bad name", 10, CreateRoom{"a b", Public(), {}, {}}, Code(RoomError::InvalidRequest),
       RoomOperation::Create},
      {"already in", 1, JoinRoom{"shut", {}}, Code(RoomError::AlreadyInRoom), RoomOperation::Join},
      {"already in, create", 1, CreateRoom{"other", Public(), {}, {}}, Code(RoomError::AlreadyInRoom),
       RoomOperation::Create},
      {"rejoin, never there", 10, RejoinRoom{"full"}, Code(RoomError::RejoinRefused), RoomOperation::Join},
      {"no matching room", 10, JoinRandomRoom{{{"V", 1}}, {}, {}}, Code(RoomError::NoMatchingRoom),
       RoomOperation::JoinRandom},
  };
  for (const Case& c : cases) {
    host.Clear();
    // A refusal must leave the connection open, so Handle() stays true, and the peer gets exactly
    // one failure notice.
    EXPECT_TRUE(host.Do(c.peer, c.request)) << c.what;
    auto failed = host.Got<OperationFailed>(c.peer);
    ASSERT_EQ(failed.size(), 1u) << c.what;
    EXPECT_EQ(failed[0].code, c.code) << c.what;
    EXPECT_EQ(failed[0].operation, c.operation) << c.what;
  }

  // An anonymous connection's room operations are all invalid.
  RoomMember anonymous{20, "~0123456789abcdef", "", "turfstorm", "v1"};
  // u10 was told RoomFull for the same join of "full"; here the answer is InvalidRequest, so the
  // identity is judged before the room is.
  for (RoomRequest request : std::vector<RoomRequest>{CreateRoom{"x", Public(), {}, {}}, JoinRoom{"full", {}},
                                                      JoinOrCreateRoom{"y", Public(), {}, {}}, RejoinRoom{"full"},
                                                      JoinRandomRoom{}}) {
    host.Clear();
    // Do() would send this as "u20", so the hand-built member goes to Handle() directly and the
    // notices are collected afterwards.
    EXPECT_TRUE(host.rooms.Handle(anonymous, request));
    host.Collect();
    EXPECT_EQ(host.FailCode(20), Code(RoomError::InvalidRequest)) << request.index();
  }
}

TEST(RoomsTest, RequestsBeyondTheBoundsCloseTheConnection) {
  Table tooMany;
  // Keys k0 to k32, one more than a table may hold.
  for (int i = 0; i < 33; ++i) tooMany["k" + std::to_string(i)] = i;
  // Starts from valid options and changes one field, so that a refusal can be put down to that
  // field.
  auto options = [](auto change) {
    RoomOptions o = Public();
    change(o);
    return o;
  };
  struct Case {
    const char* what;
    RoomRequest request;
  } cases[] = {
      {"no players", CreateRoom{"a", options([](RoomOptions& o) { o.maxPlayers = 0; }), {}, {}}},
      {"17 players", CreateRoom{"a", options([](RoomOptions& o) { o.maxPlayers = 17; }), {}, {}}},
      {"player ttl past 300 s", CreateRoom{"a", options([](RoomOptions& o) { o.playerTtlMs = 300'001; }), {}, {}}},
      {"negative empty ttl", CreateRoom{"a", options([](RoomOptions& o) { o.emptyRoomTtlMs = -1; }), {}, {}}},
      {"a 17-byte key", JoinRoom{"a", {{std::string(17, 'k'), 1}}}},
      {"33 keys", SetPlayerProperties{tooMany}},
      {"33 room keys", SetRoomProperties{tooMany}},
      {"17 expected users", SetExpectedUsers{std::vector<std::string>(17, "x")}},
      {"an event over 1 KB", RaiseEvent{1, Value{std::string(1100, 'e')}, EventReceivers::All, {}, true}},
  };
  // A new host for each case keeps one request from affecting the next. u1 is already in a room
  // when it sends the bad creates: false, rather than true with AlreadyInRoom, shows that the
  // bounds are checked first.
  for (const Case& c : cases) {
    Host host;
    host.Create(1, "a", Public());
    EXPECT_FALSE(host.Do(1, c.request)) << c.what;
  }
  // The limit counts the merged table: 20 keys and then 13 new ones.
  Host host;
  host.Create(1, "a", Public());
  // Each table is small enough alone. The first push leaves 20 keys on the player, and the second
  // would make 33 because no key repeats, so it is refused.
  Table twenty, thirteen;
  for (int i = 0; i < 20; ++i) twenty["a" + std::to_string(i)] = i;
  for (int i = 0; i < 13; ++i) thirteen["b" + std::to_string(i)] = i;
  EXPECT_TRUE(host.Do(1, SetPlayerProperties{twenty}));
  EXPECT_FALSE(host.Do(1, SetPlayerProperties{thirteen}));
}

TEST(RoomsTest, RandomJoinTakesTheOldestMatchingRoom) {
  RoomOptions hidden = Public();
  hidden.visible = false;
  RoomOptions shut = Public();
  shut.open = false;
  RoomOptions noSlots = Public();
  noSlots.properties["U"] = 0;
  // `room` is the room the joiner should land in, or nullopt when nothing matches. "U" set to true
  // must not match the integer 1, and "R" is 0 in every room here yet isn't a lobby key.
  struct Case {
    const char* what;
    Table filter;
    std::string version;
    std::optional<std::string> room;
  } cases[] = {
      {"no filter", {}, "v1", "no-slots"},
      {"lobby key", {{"U", 1}}, "v1", "older"},
      {"both lobby keys", {{"V", 1}, {"U", 1}}, "v1", "older"},
      {"U = 0", {{"U", 0}}, "v1", "no-slots"},
      {"a key not in the lobby", {{"R", 0}}, "v1", std::nullopt},
      {"a value of another type", {{"U", true}}, "v1", std::nullopt},
      {"another version", {}, "v2", std::nullopt},
  };
  for (const Case& c : cases) {
    // A join takes a seat, so each case starts over. Creation order is the point: the hidden,
    // shut, other-version and full rooms are all older than the right answer and must be passed
    // over. Without a filter that leaves "no-slots"; with U = 1 its U of 0 rules it out too, and
    // "older" wins over "newer".
    Host fresh;
    fresh.Create(1, "hidden", hidden);
    fresh.Create(2, "shut", shut);
    fresh.Do(3, CreateRoom{"other-version", Public(), {}, {}}, "v3");
    fresh.Create(4, "full", Public(1));
    fresh.Create(5, "no-slots", noSlots);
    fresh.Create(6, "older", Public());
    fresh.Create(7, "newer", Public());
    fresh.Do(10, JoinRandomRoom{c.filter, {}, {}}, c.version);
    auto joined = fresh.Joined(10);
    EXPECT_EQ(joined ? std::optional(joined->name) : std::nullopt, c.room) << c.what;
  }

  // Five solo joiners fill the older room first.
  Host fill;
  // The creator holds one of the four seats, so three joiners fit in "older" and the fourth and
  // fifth go on to "newer".
  fill.Create(1, "older", Public(4));
  fill.Create(2, "newer", Public(4));
  std::vector<std::string> got;
  for (PeerId peer = 10; peer < 15; ++peer) {
    fill.Do(peer, JoinRandomRoom{{{"U", 1}}, {}, {}});
    got.push_back(fill.Joined(peer) ? fill.Joined(peer)->name : "");
  }
  EXPECT_EQ(got, (std::vector<std::string>{"older", "older", "older", "newer", "newer"}));
  // An invisible room still joins by name.
  fill.Create(3, "hidden", hidden);
  fill.Do(20, JoinRoom{"hidden", {}});
  EXPECT_TRUE(fill.Joined(20));
}

TEST(RoomsTest, ListedUsersHoldSeatsUntilTheyLapse) {
  Host host;
  // u1 leads a party of u2 and u3 into a room of four: one seat is left.
  host.Create(1, "party", Public(4), {"u1", "u2", "u3"});
  // u1 is listed but present, so it counts once: 1 active + 2 held = 3 of 4. u9 takes the last
  // open seat, and from then on just u2 and u3 can get in.
  host.Do(9, JoinRoom{"party", {}});
  ASSERT_TRUE(host.Joined(9));
  host.Do(8, JoinRoom{"party", {}});
  EXPECT_EQ(host.FailCode(8), Code(RoomError::RoomFull));  // a stranger stays out
  host.Do(8, JoinRandomRoom{{}, {}, {}});
  EXPECT_EQ(host.FailCode(8), Code(RoomError::NoMatchingRoom));
  host.Do(2, JoinRoom{"party", {}});  // a listed user takes its held seat by name
  EXPECT_TRUE(host.Joined(2));
  host.Do(3, JoinRandomRoom{{}, {}, {}});  // ... or at random
  EXPECT_TRUE(host.Joined(3));

  // A seat listed at t lapses after t + 30 s.
  Host lapse;
  // 1 active + 1 held fills the room of two. At exactly 30,000 ms the seat is still held; one
  // millisecond more frees it.
  lapse.Create(1, "party", Public(2), {"u2"});
  lapse.now += 30'000;
  lapse.Do(8, JoinRoom{"party", {}});
  EXPECT_EQ(lapse.FailCode(8), Code(RoomError::RoomFull));
  lapse.now += 1;
  // Drops the earlier notices so that the first RoomChanged below is the one for the lapse. There
  // is no Tick() here: the join itself ends the seats that ran out in the room it looks up, and u1
  // is told of the empty list.
  lapse.Clear();
  lapse.Do(8, JoinRoom{"party", {}});
  EXPECT_TRUE(lapse.Joined(8));
  auto changes = lapse.Got<RoomChanged>(1);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.front().expectedUsers, std::vector<std::string>{});

  // A random join with a party needs seats for all of it, and lists it.
  Host party;
  party.Create(1, "three-left", Public(4));
  party.Create(2, "five-left", Public(6));
  // u10 is both the joiner and on the list, so the party needs four seats, not five. "three-left"
  // is older but has three free, so the search moves on to the next room.
  party.Do(10, JoinRandomRoom{{}, {}, {"u10", "u11", "u12", "u13"}});
  ASSERT_TRUE(party.Joined(10));
  EXPECT_EQ(party.Joined(10)->name, "five-left");
  EXPECT_EQ(party.Joined(10)->expectedUsers, (std::vector<std::string>{"u10", "u11", "u12", "u13"}));
  party.Do(20, JoinRoom{"five-left", {}});
  EXPECT_TRUE(party.Joined(20));  // 2 present + 3 held of 6
  // u20 took the sixth seat: 3 active + 3 held = 6, which leaves none for a user who isn't listed.
  party.Do(21, JoinRoom{"five-left", {}});
  EXPECT_EQ(party.FailCode(21), Code(RoomError::RoomFull));
}

TEST(RoomsTest, PropertiesMergeAndReachEveryMember) {
  Host host;
  host.Create(1, "room", Public());
  host.Do(2, JoinRoom{"room", {{"T", -1}, {"P", 1}}});
  host.Clear();
  host.Do(2, SetPlayerProperties{{{"T", 0}}});
  // A monostate value removes its key, while false is an ordinary value that stays. The later
  // snapshot therefore has "T" and "Y" but no "P".
  host.Do(2, SetPlayerProperties{{{"P", std::monostate{}}, {"Y", false}}});
  for (PeerId peer : {1u, 2u}) {  // the setter hears its own change
    auto changes = host.Got<PlayerPropertiesChanged>(peer);
    ASSERT_EQ(changes.size(), 2u) << peer;
    EXPECT_EQ(changes[0].actor, 2);
    EXPECT_EQ(changes[0].changed, (Table{{"T", 0}}));
  }
  // A newcomer's snapshot must show the merged result, not the last push.
  host.Do(3, JoinRoom{"room", {}});
  EXPECT_EQ(host.Joined(3)->players[1].properties, (Table{{"T", 0}, {"Y", false}}));

  // Any member sets the room's properties; a push without "I" keeps it.
  host.Clear();
  host.Do(1, SetRoomProperties{{{"I", 3}}});
  host.Do(2, SetRoomProperties{{{"R", 1}, {"B", 0}}});
  host.Do(3, SetRoomOpen{false});
  // Two property pushes and one closing make three notices, with the last one carrying the closed
  // state.
  EXPECT_EQ(host.Got<RoomChanged>(1).size(), 3u);
  EXPECT_EQ(host.Got<RoomChanged>(2).back().open, false);
  host.Do(4, JoinRoom{"room", {}});
  EXPECT_EQ(host.FailCode(4), Code(RoomError::RoomClosed));
  // u1 leaves on purpose and so gives up its seat. A player who had merely lost the link could
  // come back into the closed room; u1 is refused like a stranger until u2 opens it again.
  host.Do(1, LeaveRoom{});
  host.Do(1, JoinRoom{"room", {}});
  EXPECT_EQ(host.FailCode(1), Code(RoomError::RoomClosed));
  host.Do(2, SetRoomOpen{true});
  host.Do(1, JoinRoom{"room", {}});
  auto room = host.Joined(1);
  ASSERT_TRUE(room);
  // "R" went from 0 to 1 and "B" is new; "I" outlived the second push, which didn't name it, and
  // "U" and "V" date from the creation.
  EXPECT_EQ(room->options.properties, (Table{{"B", 0}, {"I", 3}, {"R", 1}, {"U", 1}, {"V", 1}}));

  // Texts are cut to 64 bytes at a whole character.
  host.Clear();
  std::string accented;
  for (int i = 0; i < 40; ++i) accented += "\xc3\xa9";  // 80 bytes
  host.Do(2, SetPlayerProperties{{{"N", accented}}});
  // 64 bytes hold exactly 32 of these two-byte characters, so nothing is lost beyond the limit
  // itself.
  auto cut = std::get<std::string>(host.Got<PlayerPropertiesChanged>(1)[0].changed.at("N"));
  EXPECT_EQ(cut, accented.substr(0, 64));
  // The leading "a" shifts every character by one byte. A cut at 64 would split one, so the text
  // ends at 1 + 62 = 63 bytes. The list wasn't cleared, which is why this change is at index 1.
  host.Do(2, SetPlayerProperties{{{"N", "a" + accented}}});
  EXPECT_EQ(std::get<std::string>(host.Got<PlayerPropertiesChanged>(1)[1].changed.at("N")), "a" + accented.substr(0, 62));
}

TEST(RoomsTest, EventsReachTheirReceiversWithTheSender) {
  Host host;
  host.Create(1, "room", Public());
  // The peers join in order, so each actor number equals its peer number; the sender check below
  // relies on that.
  host.Do(2, JoinRoom{"room", {}});
  host.Do(3, JoinRoom{"room", {}});
  // `reached` is compared in order, so it also pins the order of delivery. In the listed case
  // actor 3 is named twice but hears the event once, actor 9 doesn't exist and is skipped, and the
  // sender isn't included as it isn't listed.
  struct Case {
    const char* what;
    PeerId sender;
    EventReceivers receivers;
    std::vector<int32_t> actors;
    std::vector<PeerId> reached;
  } cases[] = {
      {"to the master from itself", 1, EventReceivers::Master, {}, {1}},
      {"to the master", 3, EventReceivers::Master, {}, {1}},
      {"to all, the sender too", 2, EventReceivers::All, {}, {1, 2, 3}},
      {"to listed actors only", 1, EventReceivers::Listed, {3, 3, 9}, {3}},
  };
  for (const Case& c : cases) {
    host.Clear();
    ASSERT_TRUE(host.Do(c.sender, RaiseEvent{78, Value{2}, c.receivers, c.actors, false}));
    std::vector<PeerId> reached;
    // Any notice that isn't the event fails the case, and the request's unreliable flag must carry
    // through to each delivery.
    for (const RoomOutgoing& o : host.out) {
      auto* event = std::get_if<EventReceived>(&o.notice);
      ASSERT_TRUE(event) << c.what;
      EXPECT_EQ(event->sender, static_cast<int32_t>(c.sender)) << c.what;
      EXPECT_EQ(event->code, 78) << c.what;
      EXPECT_FALSE(o.reliable) << c.what;
      reached.push_back(o.peer);
    }
    EXPECT_EQ(reached, c.reached) << c.what;
  }
}

TEST(RoomsTest, MasterHandsOverAndDroppedPlayersKeepTheirSeats) {
  Host host;
  RoomOptions options = Public(3);
  host.Create(1, "room", options);
  host.Do(2, JoinRoom{"room", {{"T", 1}}});
  host.Do(3, JoinRoom{"room", {}});
  host.Clear();

  // The master's link is lost: the lowest active actor takes over.
  host.rooms.Lost(1, false);
  host.Collect();
  for (PeerId peer : {2u, 3u}) {
    ASSERT_EQ(host.Got<PlayerLeft>(peer).size(), 1u);
    EXPECT_TRUE(host.Got<PlayerLeft>(peer)[0].inactive);
    ASSERT_EQ(host.Got<MasterSwitched>(peer).size(), 1u);
    EXPECT_EQ(host.Got<MasterSwitched>(peer)[0].actor, 2);
  }
  EXPECT_TRUE(host.Got<PlayerLeft>(1).empty());  // a dropped client hears nothing
  // Its seat is held: the room of three is full for a stranger.
  host.Do(8, JoinRoom{"room", {}});
  EXPECT_EQ(host.FailCode(8), Code(RoomError::RoomFull));

  // u2 drops too and comes back by rejoining at the last millisecond, with
  // its actor number and properties, on a new connection.
  host.rooms.Lost(2, false);
  int64_t dropped = host.now;
  host.now = dropped + options.playerTtlMs;
  host.Clear();
  // Peer 12 has never been seen before; the seat is found by the user id "u2", not by the
  // connection.
  host.rooms.Handle(RoomMember{12, "u2", "nick2", "turfstorm", "v1"}, RejoinRoom{"room"});
  host.Collect();
  auto back = host.Joined(12);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->localActor, 2);
  // Coming back doesn't return the master role: u3 took over when u2 dropped and keeps it,
  // although actor 2 is the lower number.
  EXPECT_EQ(back->masterActor, 3);
  EXPECT_EQ(back->players[1].properties, (Table{{"T", 1}}));
  // At exactly 5,000 ms u1 is still held as inactive; the next step moves one millisecond on.
  EXPECT_TRUE(back->players[0].inactive);
  EXPECT_EQ(host.Got<PlayerEntered>(3).at(0).player.actor, 2);

  // u1 is 1 ms too late: its player left, for good, when the time ran out.
  host.now = dropped + options.playerTtlMs + 1;
  // u2 is active again and is untouched, so the one player to run out is u1. The notice now says
  // `inactive` is false: this departure is final, and the rejoin after it is refused.
  host.rooms.Tick();
  host.Collect();
  ASSERT_FALSE(host.Got<PlayerLeft>(3).empty());
  EXPECT_FALSE(host.Got<PlayerLeft>(3).back().inactive);
  host.rooms.Handle(RoomMember{11, "u1", "nick1", "turfstorm", "v1"}, RejoinRoom{"room"});
  host.Collect();
  EXPECT_EQ(host.FailCode(11), Code(RoomError::RejoinRefused));

  // A dropped player joins back by name too, into a closed room; one that
  // left on purpose cannot rejoin.
  host.Do(3, SetRoomOpen{false});
  // u2 drops once more, now from peer 12, and its held seat outweighs the closed room when it
  // joins by name.
  host.rooms.Lost(12, false);
  host.Clear();
  host.rooms.Handle(RoomMember{22, "u2", "nick2", "turfstorm", "v1"}, JoinRoom{"room", {}});
  host.Collect();
  ASSERT_TRUE(host.Joined(22));
  EXPECT_EQ(host.Joined(22)->localActor, 2);
  // With a goodbye the player is removed at once, so the rejoin is refused though no time has
  // passed.
  host.rooms.Lost(22, true);
  host.rooms.Handle(RoomMember{32, "u2", "nick2", "turfstorm", "v1"}, RejoinRoom{"room"});
  host.Collect();
  EXPECT_EQ(host.FailCode(32), Code(RoomError::RejoinRefused));
}

TEST(RoomsTest, AnEmptyRoomLivesForItsTimeToLive) {
  // The room empties at 1000 and may live for 2,000 ms: a join at 3000 still finds it, one at 3001
  // doesn't.
  for (int64_t late : {0, 1}) {
    Host host;
    RoomOptions options = Public();
    host.Create(1, "room", options);
    host.Do(1, LeaveRoom{});
    host.now += options.emptyRoomTtlMs + late;
    host.Do(2, JoinRoom{"room", {}});
    if (late) {
      EXPECT_EQ(host.FailCode(2), Code(RoomError::NoSuchRoom));
      // No Tick() ran; looking the room up was enough to remove it.
      EXPECT_EQ(host.rooms.RoomCount(), 0u);
    } else {
      ASSERT_TRUE(host.Joined(2));
      EXPECT_EQ(host.Joined(2)->masterActor, 2);  // the only active player
    }
  }
  // Empty rooms join by name only.
  Host host;
  host.Create(1, "room", Public());
  // The room still exists and u1's seat is held, but with no active player a random join must not
  // pick it.
  host.rooms.Lost(1, false);
  host.Do(2, JoinRandomRoom{});
  EXPECT_EQ(host.FailCode(2), Code(RoomError::NoMatchingRoom));
}

TEST(RoomsTest, FailedJoinsByNameAreLimitedPerMinute) {
  Host host;
  host.Create(1, "eu-abcd", Public());
  int64_t start = host.now;
  // Ten failures at one clock reading use up the default allowance; each is still answered with
  // the real reason.
  for (int i = 0; i < 10; ++i) {
    host.Do(2, JoinRoom{"eu-zzz" + std::to_string(i), {}});
    EXPECT_EQ(host.FailCode(2), Code(RoomError::NoSuchRoom));
  }
  // In the window's last millisecond even a join that would succeed is refused. At 60,000 ms a new
  // window begins and the same request goes through.
  host.now = start + 59'999;
  host.Do(2, JoinRoom{"eu-abcd", {}});
  EXPECT_EQ(host.FailCode(2), Code(RoomError::TooManyFailedJoins));
  host.Do(3, JoinRoom{"eu-abcd", {}});  // per id
  EXPECT_TRUE(host.Joined(3));
  host.now = start + 60'000;
  host.Do(2, JoinRoom{"eu-abcd", {}});
  EXPECT_TRUE(host.Joined(2));
}

TEST(RoomsTest, CountsAreOfActivePlayersPerApplication) {
  Host host;
  host.Create(1, "a", Public());
  host.Do(2, JoinRoom{"a", {}});
  host.Do(3, CreateRoom{"b", Public(), {}, {}}, "v2");  // another version, same application
  host.Create(4, "c", Public());
  // "c" still exists with an inactive player, yet adds neither a player nor a room to the counts.
  host.rooms.Lost(4, false);
  host.rooms.Handle(RoomMember{5, "x5", "", "other-app", "v1"}, CreateRoom{"d", Public(), {}, {}});
  Rooms::Counts counts = host.rooms.CountsOf("turfstorm");
  // u1 and u2 in "a" and u3 in "b" make three players in two rooms. Versions are added together,
  // while "d" belongs to another application and is left out.
  EXPECT_EQ(counts.playersInRooms, 3);
  EXPECT_EQ(counts.rooms, 2);
}

}  // namespace
}  // namespace relay::server
