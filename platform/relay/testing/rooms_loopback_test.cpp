// Rooms on the real relay with several probe processes.
#include <chrono>
#include <thread>

#include "platform/relay/testing/loopback_relay.h"

namespace relay::testing {
namespace {

using json = nlohmann::json;

class RoomsLoopbackTest : public LoopbackRelay {
 protected:
  // A probe connected to eu under the id.
  Probe& Connected(const std::string& userId, const std::string& version = "probe", int timeoutMs = 10'000) {
    Probe& probe = StartProbe();
    json connect = Connect(userId, "eu");
    connect["version"] = version;
    connect["timeout_ms"] = timeoutMs;
    Send(probe, connect);
    EXPECT_TRUE(Expect(probe, Callback("ConnectedToMaster")));
    return probe;
  }
  // Sends the command and waits for its callback; gives it.
  json Await(Probe& probe, const json& command, const std::string& callback) {
    Send(probe, command);
    auto line = Expect(probe, Callback(callback));
    return line ? *line : json();
  }
  json Create(Probe& probe, const std::string& name, json options = json::object(), json expected = json::array()) {
    return Await(probe, {{"op", "create"}, {"name", name}, {"options", options}, {"expected", expected}},
                 "JoinedRoom");
  }
  json Ask(Probe& probe, const std::string& op) {
    Send(probe, {{"op", op}});
    return Expect(probe, Reply(op)).value_or(json());
  }
  static std::function<bool(const json&)> CallbackWith(const std::string& name, const std::string& key, json value) {
    return [=](const json& line) { return line.value("callback", "") == name && line.value(key, json()) == value; };
  }
  // The states the probe's lines passed through, in order.
  static std::vector<std::string> States(const Probe& probe) {
    std::vector<std::string> states;
    for (const json& line : probe.Lines())
      if (line.contains("state")) states.push_back(line["state"][1]);
    return states;
  }
};

TEST_F(RoomsLoopbackTest, JoinLeaveAndRejoinPassTheirStatesAndVersionsNeverMeet) {
  Probe& alice = Connected("alice");
  Probe& bob = Connected("bob");
  json created = Create(alice, "eu-abcd", {{"player_ttl_ms", 20'000}});
  EXPECT_EQ(created["actor"], 1);
  EXPECT_EQ(created["master"], true);
  json joined = Await(bob, {{"op", "join"}, {"name", "eu-abcd"}, {"props", {{"T", -1}}}}, "JoinedRoom");
  EXPECT_EQ(joined["actor"], 2);
  ASSERT_TRUE(Expect(alice, CallbackWith("PlayerEntered", "user", "bob")));

  Await(bob, {{"op", "leave"}}, "LeftRoom");
  ASSERT_TRUE(Expect(alice, CallbackWith("PlayerLeft", "inactive", false)));
  Await(bob, {{"op", "join"}, {"name", "eu-abcd"}}, "JoinedRoom");
  std::vector<std::string> hops = {"ConnectingToNameServer", "ConnectedToNameServer", "Authenticating",
                                   "ConnectingToMasterServer", "ConnectedToMasterServer",
                                   "ConnectedToGameServer", "Joining", "Joined", "Leaving",
                                   "ConnectedToMasterServer", "ConnectedToGameServer", "Joining", "Joined"};
  EXPECT_EQ(States(bob), hops);

  // A lost link (the relay drops bob) leaves bob's seat to rejoin as actor 3.
  EXPECT_EQ(Admin({{"kick", "bob"}, {"cause", "ServerLogic"}})["kicked"], true);
  ASSERT_TRUE(Expect(bob, Callback("Disconnected")));
  ASSERT_TRUE(Expect(alice, CallbackWith("PlayerLeft", "inactive", true)));
  json rejoined = Await(bob, {{"op", "rejoin"}}, "JoinedRoom");
  EXPECT_EQ(rejoined["actor"], 3);
  ASSERT_TRUE(Expect(alice, CallbackWith("PlayerEntered", "actor", 3)));
  std::vector<std::string> states = States(bob);
  std::vector<std::string> tail(states.end() - 5, states.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Disconnected", "ConnectingToMasterServer", "ConnectedToGameServer",
                                            "Joining", "Joined"}));
  json room = Ask(bob, "room")["room"];
  EXPECT_EQ(room["players"][1]["props"], json({{"T", -1}}));
  EXPECT_EQ(room["players"][1]["local"], true);
  EXPECT_EQ(room["players"][0]["master"], true);
  int leftRooms = 0;  // the dropped client heard of its disconnect, not of leaving
  for (const json& line : bob.Lines()) leftRooms += Callback("LeftRoom")(line);
  EXPECT_EQ(leftRooms, 1);

  // A region switch in a room leaves it first, and never passes Disconnected.
  Send(bob, {{"op", "region"}, {"code", "us"}});
  ASSERT_TRUE(Expect(bob, Callback("LeftRoom")));
  ASSERT_TRUE(Expect(bob, Callback("ConnectedToMaster")));
  ASSERT_TRUE(Expect(alice, CallbackWith("PlayerLeft", "inactive", false)));
  states = States(bob);
  EXPECT_EQ(std::vector<std::string>(states.end() - 4, states.end()),
            (std::vector<std::string>{"Leaving", "ConnectedToMasterServer", "ConnectingToMasterServer",
                                      "ConnectedToMasterServer"}));
  // A client's own disconnect leaves for good: the others hear it left.
  Probe& erin = Connected("erin");
  Await(erin, {{"op", "join"}, {"name", "eu-abcd"}}, "JoinedRoom");
  Send(erin, {{"op", "disconnect"}});
  ASSERT_TRUE(Expect(erin, Callback("Disconnected")));
  auto gone = Expect(alice, CallbackWith("PlayerLeft", "actor", 4));
  ASSERT_TRUE(gone);
  EXPECT_EQ((*gone)["inactive"], false);
  EXPECT_EQ(Ask(erin, "rejoin")["ok"], false);  // nothing to rejoin

  // Versions "v1a" and "v1b" never meet, by name or at random.
  Probe& carol = Connected("carol", "v1a");
  Probe& dave = Connected("dave", "v1b");
  Create(carol, "eu-efgh", {{"lobby", {"U"}}, {"props", {{"U", 1}}}});
  json byName = Await(dave, {{"op", "join"}, {"name", "eu-efgh"}}, "JoinRoomFailed");
  EXPECT_EQ(byName["code"], 32758);
  json random = Await(dave, {{"op", "join_random"}, {"filter", {{"U", 1}}}}, "JoinRandomFailed");
  EXPECT_EQ(random["code"], 32606);
}

TEST_F(RoomsLoopbackTest, RefusalsMatchingAndHeldSeats) {
  Probe& owner = Connected("owner");
  Probe& closer = Connected("closer");
  Probe& guest = Connected("guest");
  Create(owner, "eu-full", {{"max_players", 1}});
  Create(closer, "eu-shut", {{"open", false}});
  EXPECT_EQ(Await(guest, {{"op", "join"}, {"name", "eu-full"}}, "JoinRoomFailed")["code"], 32765);
  EXPECT_EQ(Await(guest, {{"op", "create"}, {"name", "eu-full"}}, "CreateRoomFailed")["code"], 32603);
  EXPECT_EQ(Await(guest, {{"op", "join"}, {"name", "eu-shut"}}, "JoinRoomFailed")["code"], 32600);
  for (std::string name : {std::string("eu-ab cd"), std::string("eu-\xc3\xa9t\xc3\xa9"), "eu-" + std::string(30, 'a')}) {
    EXPECT_EQ(Await(guest, {{"op", "join"}, {"name", name}}, "JoinRoomFailed")["code"], 32758) << name;
  }
  EXPECT_EQ(Ask(guest, "query")["state"], "ConnectedToMasterServer");  // the connection stays
  for (const json& line : guest.Lines()) EXPECT_NE(line.value("callback", ""), "Disconnected");

  // Five solo joiners fill the older matching room first; "U" = 0 stops it
  // matching; an invisible room joins only by name.
  for (Probe* probe : {&owner, &closer}) Await(*probe, {{"op", "leave"}}, "LeftRoom");
  json options = {{"max_players", 4}, {"lobby", {"V", "U"}}, {"props", {{"U", 1}, {"V", 1}}}};
  Create(owner, "eu-older", options);
  Create(closer, "eu-newer", options);
  std::vector<std::string> rooms;
  for (int i = 0; i < 5; ++i) {
    Probe& solo = Connected("solo" + std::to_string(i));
    rooms.push_back(Await(solo, {{"op", "join_random"}, {"filter", {{"U", 1}}}}, "JoinedRoom").value("room", ""));
  }
  EXPECT_EQ(rooms, (std::vector<std::string>{"eu-older", "eu-older", "eu-older", "eu-newer", "eu-newer"}));
  Send(closer, {{"op", "set_room"}, {"props", {{"U", 0}, {"V", 0}}}});
  ASSERT_TRUE(Expect(closer, Callback("RoomPropertiesUpdate")));
  EXPECT_EQ(Await(guest, {{"op", "join_random"}, {"filter", {{"U", 1}}}}, "JoinRandomFailed")["code"], 32606);
  Probe& hider = Connected("hider");
  json hidden = options;
  hidden["visible"] = false;
  Create(hider, "eu-hidden", hidden);
  EXPECT_EQ(Await(guest, {{"op", "join_random"}, {"filter", {{"V", 1}}}}, "JoinRandomFailed")["code"], 32606);
  Await(guest, {{"op", "join"}, {"name", "eu-hidden"}}, "JoinedRoom");

  // [L, M1, M2] in a room of four: one stranger fits, a second does not,
  // and M1 and M2 still find their seats.
  Probe& leader = Connected("leader");
  Create(leader, "eu-party", {{"max_players", 4}}, {"leader", "m1", "m2"});
  Probe& stranger = Connected("stranger");
  Await(stranger, {{"op", "join"}, {"name", "eu-party"}}, "JoinedRoom");
  Probe& late = Connected("late");
  EXPECT_EQ(Await(late, {{"op", "join"}, {"name", "eu-party"}}, "JoinRoomFailed")["code"], 32765);
  for (const char* member : {"m1", "m2"}) {
    Probe& probe = Connected(member);
    Await(probe, {{"op", "join"}, {"name", "eu-party"}}, "JoinedRoom");
  }
}

TEST_F(RoomsLoopbackTest, PropertiesEventsAndTheMastersLastPush) {
  Probe& alice = Connected("alice");
  Probe& bob = Connected("bob");
  Probe& carol = Connected("carol");
  Create(alice, "eu-abcd");
  Await(bob, {{"op", "join"}, {"name", "eu-abcd"}}, "JoinedRoom");
  Await(carol, {{"op", "join"}, {"name", "eu-abcd"}}, "JoinedRoom");

  Send(bob, {{"op", "set_player"}, {"props", {{"T", 1}, {"P", 2}}}});
  for (Probe* probe : {&alice, &bob}) {  // the setter hears its own change
    auto change = Expect(*probe, Callback("PlayerPropertiesUpdate"));
    ASSERT_TRUE(change);
    EXPECT_EQ((*change)["actor"], 2);
    EXPECT_EQ((*change)["changed"], json({{"P", 2}, {"T", 1}}));
  }

  // The master's event to the master reaches itself; a listed event only
  // its actors; each carries its sender.
  Send(alice, {{"op", "event"}, {"code", 76}, {"content", 1}, {"to", "master"}});
  auto own = Expect(alice, Callback("Event"));
  ASSERT_TRUE(own);
  EXPECT_EQ((*own)["sender"], 1);
  EXPECT_EQ((*own)["content"], 1);
  Send(carol, {{"op", "event"}, {"code", 78}, {"content", {{"T", 0}}}, {"to", {2}}, {"reliable", false}});
  auto listed = Expect(bob, Callback("Event"));
  ASSERT_TRUE(listed);
  EXPECT_EQ((*listed)["sender"], 3);
  EXPECT_EQ((*listed)["content"], json({{"T", 0}}));
  // With half of bob's datagrams lost, his reliable events arrive in order,
  // once each, and unreliable ones never twice or behind a newer one.
  ASSERT_EQ(Admin({{"drop_percent", 50}, {"user", "bob"}})["drop_percent"], 50);
  for (int i = 0; i < 20; ++i) {
    Send(bob, {{"op", "event"}, {"code", 80}, {"content", i}, {"to", "all"}});
    Send(bob, {{"op", "event"}, {"code", 81}, {"content", i}, {"to", "all"}, {"reliable", false}});
  }
  for (int i = 0; i < 20; ++i) {
    auto event = Expect(carol, CallbackWith("Event", "code", 80), 30);
    ASSERT_TRUE(event);
    EXPECT_EQ((*event)["content"], i);
  }
  Admin({{"drop_percent", 0}, {"user", "bob"}});
  int last = -1;
  for (const json& line : carol.Lines()) {
    if (!CallbackWith("Event", "code", 81)(line)) continue;
    EXPECT_GT(line["content"].get<int>(), last);
    last = line["content"].get<int>();
  }

  // The master pushes its counts and leaves at once: the next master has them.
  Send(alice, {{"op", "set_room"}, {"props", {{"I", 5}}}});
  Send(alice, {{"op", "leave"}});
  ASSERT_TRUE(Expect(bob, CallbackWith("RoomPropertiesUpdate", "changed", json({{"I", 5}}))));
  ASSERT_TRUE(Expect(bob, CallbackWith("MasterClientSwitched", "actor", 2)));
  EXPECT_EQ(Ask(bob, "room")["room"]["props"], json({{"I", 5}}));
  for (const json& line : carol.Lines()) EXPECT_FALSE(CallbackWith("Event", "code", 76)(line)) << line.dump();
}

TEST_F(RoomsLoopbackTest, ABlackHoledPlayerGoesInactiveAndRejoinsItsHeldSeat) {
  Probe& host = Connected("host");
  Probe& guest = Connected("guest");
  Probe& stranger = Connected("stranger");
  Create(host, "eu-abcd", {{"max_players", 2}, {"player_ttl_ms", 5'000}});
  Await(guest, {{"op", "join"}, {"name", "eu-abcd"}, {"props", {{"T", 0}}}}, "JoinedRoom");

  // The relay hears nothing from the guest past its 10 s time-out.
  auto holeEnds = std::chrono::steady_clock::now() + std::chrono::milliseconds(11'000);
  ASSERT_EQ(Admin({{"black_hole_ms", 11'000}, {"user", "guest"}})["black_hole_ms"], 11'000);
  ASSERT_TRUE(Expect(host, CallbackWith("PlayerLeft", "inactive", true), 20));
  EXPECT_EQ(Await(stranger, {{"op", "join"}, {"name", "eu-abcd"}}, "JoinRoomFailed")["code"], 32765);
  ASSERT_TRUE(Expect(guest, Callback("Disconnected"), 20));
  std::this_thread::sleep_until(holeEnds);
  json back = Await(guest, {{"op", "rejoin"}}, "JoinedRoom");
  EXPECT_EQ(back["actor"], 2);
  EXPECT_EQ(Ask(guest, "room")["room"]["players"][1]["props"], json({{"T", 0}}));
  ASSERT_TRUE(Expect(host, CallbackWith("PlayerEntered", "actor", 2)));
}

TEST_F(RoomsLoopbackTest, AnEarlyReconnectRejoinsAndTheTimeToLiveEndsTheSeat) {
  Probe& host = Connected("host");
  Probe& guest = Connected("guest", "probe", 1'000);
  Probe& stranger = Connected("stranger");
  Create(host, "eu-abcd", {{"max_players", 2}, {"player_ttl_ms", 3'000}});
  Await(guest, {{"op", "join"}, {"name", "eu-abcd"}, {"props", {{"T", 0}}}}, "JoinedRoom");

  // The guest (1 s time-out) notices a frozen relay long before the relay
  // (10 s) notices it; once the relay runs again, the guest's new connection
  // takes over its id and rejoins the same seat.
  auto thawed = std::chrono::steady_clock::now() + std::chrono::milliseconds(3'200);
  Admin({{"freeze_ms", 3'000}});
  ASSERT_TRUE(Expect(guest, Callback("Disconnected")));
  std::this_thread::sleep_until(thawed);
  json back = Await(guest, {{"op", "rejoin"}}, "JoinedRoom");
  EXPECT_EQ(back["actor"], 2);
  EXPECT_EQ(Ask(guest, "room")["room"]["players"][1]["props"], json({{"T", 0}}));
  ASSERT_TRUE(Expect(host, CallbackWith("PlayerLeft", "inactive", true)));
  ASSERT_TRUE(Expect(host, CallbackWith("PlayerEntered", "actor", 2)));

  // Dropped again, the seat is held until the time-to-live ends the player;
  // then a rejoin is refused and the stranger gets the seat.
  EXPECT_EQ(Admin({{"kick", "guest"}, {"cause", "ServerLogic"}})["kicked"], true);
  ASSERT_TRUE(Expect(host, CallbackWith("PlayerLeft", "inactive", true)));
  EXPECT_EQ(Await(stranger, {{"op", "join"}, {"name", "eu-abcd"}}, "JoinRoomFailed")["code"], 32765);
  ASSERT_TRUE(Expect(host, CallbackWith("PlayerLeft", "inactive", false), 8));
  ASSERT_TRUE(Expect(guest, Callback("Disconnected")));
  EXPECT_EQ(Await(guest, {{"op", "rejoin"}}, "JoinRoomFailed")["code"], 32601);
  Await(stranger, {{"op", "join"}, {"name", "eu-abcd"}}, "JoinedRoom");
}

TEST_F(RoomsLoopbackTest, CountersOfTheRegion) {
  Admin({{"counter_interval_ms", 100}});
  std::vector<Probe*> lobby;
  for (const char* id : {"m1", "m2", "m3"}) lobby.push_back(&Connected(id));
  Probe& a = Connected("a");
  Probe& b = Connected("b");
  Create(a, "eu-one");
  Create(b, "eu-two");
  for (auto [id, room] : {std::pair{"c", "eu-one"}, std::pair{"d", "eu-two"}}) {
    Probe& probe = Connected(id);
    Await(probe, {{"op", "join"}, {"name", room}}, "JoinedRoom");
  }
  auto counters = [](const json& l) { return l.contains("counters") && l["counters"] == json({4, 3, 2}); };
  for (Probe* probe : lobby) EXPECT_TRUE(Expect(*probe, counters)) << "counters [in rooms, on master, rooms]";
}

}  // namespace
}  // namespace relay::testing
