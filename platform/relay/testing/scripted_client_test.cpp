/*
 * Checks the scripted client from the outside: what it records in `calls`, and what its targets
 * and listeners hear once Service() runs. The two observer structs turn callbacks into lines of
 * text, so a whole sequence is compared as one vector and both order and repetition count. State
 * changes and notices are queued first, then a single Service() delivers the batch and the results
 * are compared.
 */
#include "platform/relay/testing/scripted_client.h"

#include <gtest/gtest.h>

#include "platform/relay/testing/table_json.h"

namespace relay::testing {
namespace {

struct Heard : ConnectionCallbacks {
  std::vector<std::string> events;
  void OnConnectedToMaster() override { events.push_back("master"); }
  void OnDisconnected(DisconnectCause cause) override { events.push_back(DisconnectCauseName(cause)); }
};

TEST(ScriptedClientTest, RecordsCallsAndDeliversInsideService) {
  ScriptedClient client;
  Heard heard;
  client.AddCallbackTarget(&heard);
  // A second registration of the same target is kept, not merged, so the expected events below
  // hold each name twice.
  client.AddCallbackTarget(&heard);
  std::vector<ClientState> states;
  client.AddStateListener([&](ClientState, ClientState next) { states.push_back(next); });

  // The scripted answer is false, yet the call still shows up in `calls` below: recording does not
  // depend on the result.
  client.reconnectResult = false;
  EXPECT_FALSE(client.ReconnectToMaster());
  client.SetState(ClientState::ConnectedToMasterServer);
  client.RaiseConnectedToMaster();
  client.RaiseDisconnected(DisconnectCause::ServerTimeout);
  // The queries read the new state at once, while the listener and the targets hear nothing before
  // Service().
  EXPECT_TRUE(client.IsConnectedAndReady());
  EXPECT_TRUE(heard.events.empty());
  client.Service();
  // A single entry: RaiseDisconnected calls the targets but moves no state, so the listener hears
  // only the SetState above.
  EXPECT_EQ(states, std::vector<ClientState>{ClientState::ConnectedToMasterServer});
  EXPECT_EQ(heard.events, (std::vector<std::string>{"master", "master", "ServerTimeout", "ServerTimeout"}));

  client.SetTicket("a.1.secret");
  client.Disconnect(DisconnectCause::ClientLogic);
  // The ticket's text stays out of the record. SetState, the Raise calls and AddStateListener
  // leave no entry, as they are not among the recorded operations.
  EXPECT_EQ(client.calls, (std::vector<std::string>{"AddCallbackTarget", "AddCallbackTarget", "ReconnectToMaster",
                                                    "Service", "SetTicket", "Disconnect(ClientLogic)"}));
}

// Every room observer, as lines.
struct InRoom : MatchmakingCallbacks, InRoomCallbacks, EventCallbacks {
  std::vector<std::string> heard;
  void OnCreatedRoom() override { heard.push_back("created"); }
  void OnJoinedRoom() override { heard.push_back("joined"); }
  void OnJoinRoomFailed(int32_t code, const std::string&) override { heard.push_back("join failed " + std::to_string(code)); }
  void OnLeftRoom() override { heard.push_back("left room"); }
  void OnPlayerEnteredRoom(const RoomPlayer& p) override { heard.push_back("entered " + std::to_string(p.actor)); }
  void OnPlayerLeftRoom(const RoomPlayer& p) override {
    heard.push_back("left " + std::to_string(p.actor) + (p.inactive ? " inactive" : ""));
  }
  // The JSON object sorts its keys, so the expected text does not depend on how the table was
  // written: {{"T", 0}, {"P", 1}} prints as {"P":1,"T":0}.
  void OnRoomPropertiesUpdate(const Table& changed) override { heard.push_back("room " + ToJson(changed).dump()); }
  void OnPlayerPropertiesUpdate(const RoomPlayer& p, const Table& changed) override {
    heard.push_back("player " + std::to_string(p.actor) + " " + ToJson(changed).dump());
  }
  void OnMasterClientSwitched(const RoomPlayer& p) override { heard.push_back("master " + std::to_string(p.actor)); }
  void OnEvent(uint8_t code, const EventContent& content, int32_t sender) override {
    heard.push_back("event " + std::to_string(code) + " " + ToJson(content).dump() + " from " + std::to_string(sender));
  }
};

TEST(ScriptedClientTest, RoomNoticesKeepTheRoomViewAndCallTheObservers) {
  ScriptedClient client;
  InRoom target;
  client.AddCallbackTarget(&target);
  client.SetState(ClientState::Joining);
  EXPECT_TRUE(client.SetPlayerProperties({{"T", -1}}));  // outside a room: kept for the join
  EXPECT_EQ(client.localPlayer().properties, (Table{{"T", -1}}));
  RoomSnapshot snapshot{"eu-abcd", RoomOptions{}, {"u3"}, 1, 1, {{1, "u1", "", {{"T", -1}}, false}}};
  snapshot.options.properties = {{"I", 0}};
  // The true stands for a room this client created, which is why "created" is heard before
  // "joined".
  client.RaiseRoomNotice(JoinedRoom{true, snapshot});
  client.RaiseRoomNotice(PlayerEntered{{2, "u2", "Bo", {}, false}});
  client.RaiseRoomNotice(PlayerPropertiesChanged{1, {{"T", 0}, {"P", 1}}});
  // The user list is present but empty, so it replaces {"u3"}; the nullopt in the next notice
  // means that no list was sent.
  client.RaiseRoomNotice(RoomChanged{{{"R", 1}}, false, std::vector<std::string>{}});
  client.RaiseRoomNotice(RoomChanged{{}, true, std::nullopt});  // no property changed: no callback
  client.RaiseRoomNotice(PlayerLeft{1, true});
  client.RaiseRoomNotice(MasterSwitched{2});
  client.RaiseRoomNotice(EventReceived{78, Value{1}, 2});
  client.Service();
  EXPECT_EQ(target.heard, (std::vector<std::string>{"created", "joined", "entered 2", R"(player 1 {"P":1,"T":0})",
                                                    R"(room {"R":1})", "left 1 inactive", "master 2",
                                                    "event 78 1 from 2"}));
  // The test itself went no further than Joining; the JoinedRoom notice moved the state on.
  EXPECT_EQ(client.state(), ClientState::Joined);
  const Room* room = client.CurrentRoom();
  ASSERT_TRUE(room);
  EXPECT_EQ(room->options.properties, (Table{{"I", 0}, {"R", 1}}));
  EXPECT_TRUE(room->options.open);
  EXPECT_TRUE(room->expectedUsers.empty());
  // A player who leaves as inactive keeps an entry in the room. Had it been removed, at(1) would
  // throw.
  EXPECT_TRUE(room->players.at(1).inactive);
  EXPECT_TRUE(room->IsMaster(room->players.at(2)));
  EXPECT_TRUE(room->IsLocal(room->players.at(1)));
  // A change for the local actor reaches localPlayer() as well as the room, merged key by key: T
  // goes from -1 to 0 and P is added.
  EXPECT_EQ(client.localPlayer().properties, (Table{{"P", 1}, {"T", 0}}));
  EXPECT_EQ(client.localPlayer().actorNumber, 1);
  EXPECT_FALSE(client.localPlayer().isMaster);

  // Cleared so that the second batch is compared on its own.
  target.heard.clear();
  client.RaiseRoomNotice(PlayerLeft{2, false});
  client.RaiseRoomNotice(LeftRoom{});
  // Counters are read through Counters() and add no line to what the observers heard.
  client.RaiseRoomNotice(OnlineCounters{4, 3, 2});
  client.RaiseRoomNotice(PlayerEntered{{3, "u3", "", {}, false}});  // late, from the room left: dropped
  client.SetState(ClientState::Joining);
  client.RaiseRoomNotice(OperationFailed{RoomOperation::Join, 32758, "no such room"});
  client.Service();
  EXPECT_EQ(target.heard, (std::vector<std::string>{"left 2", "left room", "join failed 32758"}));
  // Leaving drops the room view and sets the actor number back to 0.
  EXPECT_EQ(client.CurrentRoom(), nullptr);
  EXPECT_EQ(client.localPlayer().actorNumber, 0);
  EXPECT_EQ(client.Counters(), (OnlineCounters{4, 3, 2}));
  EXPECT_EQ(client.state(), ClientState::ConnectedToMasterServer);

  EXPECT_TRUE(client.RaiseEvent(71, Table{}, EventReceivers::Master, {}, false));
  client.roomResult = false;
  EXPECT_FALSE(client.JoinRandomRoom({{"U", 1}}, {"a", "b"}));
  // Just the last two entries are compared, since the calls made earlier are in the list too. A
  // random join is recorded as its filter in JSON, a semicolon, then the expected users split by
  // commas.
  EXPECT_EQ(std::vector<std::string>(client.calls.end() - 2, client.calls.end()),
            (std::vector<std::string>{"RaiseEvent(71,Master,unreliable)", R"(JoinRandomRoom({"U":1};a,b))"}));
}

}  // namespace
}  // namespace relay::testing
