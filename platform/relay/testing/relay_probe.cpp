/*
 * Turns text commands into calls on one relay client and prints replies, state changes, counters
 * and callbacks as JSON through a single print function. Command() parses the text, handles the
 * connection ops itself and hands other ops to RoomCommand(), which fills the same reply object.
 * Where a client call returns a result, "ok" is that result; the outcome of a connect or join
 * comes separately as a callback line. Tick() drives the client while servicing is automatic and
 * watches the counters in every mode. Bad members travel as exceptions up to Command(), which
 * prints an error line in place of the reply.
 */
#include "platform/relay/testing/relay_probe.h"

#include <chrono>
#include <stdexcept>

#include "platform/relay/testing/table_json.h"

namespace relay::testing {

namespace {

// The steady clock never jumps when the wall clock is set, so differences between two readings are
// true elapsed times. A single reading has no meaning as a date.
int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A bad member of a room command.
struct BadCommand : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An absent member gives an empty table, while a present one that does not convert throws, so a
// mistyped table is reported and not taken for "no properties".
Table TableMember(const nlohmann::json& command, const char* name) {
  if (!command.contains(name)) return {};
  auto table = TableFromJson(command[name]);
  if (!table) throw BadCommand(std::string("\"") + name + "\" must be an object of relay values");
  return *table;
}

// An absent list means no users; a member that is not a list of strings makes the JSON library
// throw, which Command() reports.
std::vector<std::string> Users(const nlohmann::json& command, const char* name) {
  return command.value(name, std::vector<std::string>{});
}

// Each absent member keeps the default that RoomOptions itself sets, so the defaults live in one
// place. If "options" is present but not an object, the first value() call throws and Command()
// answers with an error.
RoomOptions OptionsMember(const nlohmann::json& command) {
  RoomOptions options;
  nlohmann::json o = command.value("options", nlohmann::json::object());
  options.visible = o.value("visible", options.visible);
  options.open = o.value("open", options.open);
  options.maxPlayers = o.value("max_players", options.maxPlayers);
  options.properties = TableMember(o, "props");
  options.lobbyKeys = o.value("lobby", std::vector<std::string>{});
  options.playerTtlMs = o.value("player_ttl_ms", options.playerTtlMs);
  options.emptyRoomTtlMs = o.value("empty_ttl_ms", options.emptyRoomTtlMs);
  return options;
}

// "local" and "master" are worked out by the room, since they depend on more than the player's own
// record.
nlohmann::json PlayerJson(const Room& room, const RoomPlayer& player) {
  return {{"actor", player.actor},       {"user", player.userId},         {"nickname", player.nickname},
          {"props", ToJson(player.properties)}, {"local", room.IsLocal(player)}, {"master", room.IsMaster(player)},
          {"inactive", player.inactive}};
}

}  // namespace

RelayProbe::RelayProbe(std::unique_ptr<Client> client, Print print)
    : client_(std::move(client)), print_(std::move(print)), start_(SteadyMs()) {
  // The client keeps a pointer to this probe, and the listener below captures it too, so the probe
  // must stay at the same address while the client can call back. The start time is already set
  // here, so a line emitted from now on gets a valid stamp.
  client_->AddCallbackTarget(this);
  client_->AddStateListener([this](ClientState previous, ClientState next) {
    Emit({{"state", {ClientStateName(previous), ClientStateName(next)}}});
  });
}

// Takes the line by value so that it can add the stamp: milliseconds since the probe was built,
// not since the connect. A braced list whose elements are all pairs starting with a string becomes
// a JSON object, which is why even one-member lines need double braces.
void RelayProbe::Emit(nlohmann::json line) {
  line["t"] = SteadyMs() - start_;
  print_(line);
}

void RelayProbe::Tick() {
  // Manual and Paused both stop servicing here; the "service" op still makes a single call in
  // either mode.
  if (servicing_ == Servicing::Automatic) client_->Service();
  OnlineCounters counters = client_->Counters();
  // The counters are polled and compared with the last ones seen, so a steady value prints once.
  // For example, going from 3 to 4 players in rooms prints one line, and later ticks stay quiet
  // until a number changes again.
  if (counters != counters_) {
    counters_ = counters;
    Emit({{"counters", {counters.playersInRooms, counters.playersOnMaster, counters.rooms}}});
  }
}

void RelayProbe::Command(const std::string& text) {
  // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
  // fails the check below like any other unusable text.
  nlohmann::json command = nlohmann::json::parse(text, nullptr, false);
  if (!command.is_object() || !command.contains("op") || !command["op"].is_string())
    return Emit({{"error", "not a command line"}});
  std::string op = command["op"];
  nlohmann::json reply = {{"reply", op}};
  try {
    if (op == "connect") {
      // The id, nickname, ticket and tuning are set before the connect call so that they are in
      // place when it starts. Absent members are set to empty strings, so a second connect must
      // repeat the id and ticket.
      client_->SetUserId(command.value("user", ""));
      client_->SetNickname(command.value("nickname", ""));
      client_->SetTicket(command.value("ticket", ""));
      TransportTuning tuning;
      tuning.disconnectTimeoutMs = command.value("timeout_ms", tuning.disconnectTimeoutMs);
      client_->SetTransportTuning(tuning);
      AppSettings settings{"turfstorm", command.value("version", "probe"), command.value("region", ""),
                           command.value("name_server", "127.0.0.1:47810")};
      reply["ok"] = client_->ConnectUsingSettings(settings);
    } else if (op == "region") {
      reply["ok"] = client_->ConnectToRegionMaster(command.value("code", ""));
    } else if (op == "reconnect") {
      reply["ok"] = client_->ReconnectToMaster();
    } else if (op == "disconnect") {
      // The name is looked up before anything is done, so an unknown cause leaves the connection
      // as it was.
      auto cause = DisconnectCauseFromName(command.value("cause", "ClientLogic").c_str());
      if (!cause) return Emit({{"error", "unknown cause"}});
      client_->Disconnect(*cause);
      // Disconnect() returns nothing, so this only says that the call was made; the Disconnected
      // callback tells of the result.
      reply["ok"] = true;
    } else if (op == "service") {
      // Callbacks delivered during this call are printed before its reply, as the reply is emitted
      // at the end of Command().
      client_->Service();
      reply["ok"] = true;
    } else if (op == "servicing") {
      std::string mode = command.value("mode", "");
      if (mode == "automatic") servicing_ = Servicing::Automatic;
      else if (mode == "manual") servicing_ = Servicing::Manual;
      else if (mode == "paused") servicing_ = Servicing::Paused;
      else return Emit({{"error", "mode must be automatic, manual or paused"}});
      reply["ok"] = true;
    } else if (op == "query") {
      const LocalPlayer& player = client_->localPlayer();
      reply["state"] = ClientStateName(client_->state());
      reply["ready"] = client_->IsConnectedAndReady();
      reply["region"] = client_->CloudRegion();
      reply["best_region"] = client_->BestRegion();
      reply["regions"] = client_->EnabledRegions();
      reply["user"] = player.userId;
      reply["rtt_ms"] = client_->RoundTripTimeMs();
      reply["resent"] = client_->ResentReliableCommands();
    } else if (!RoomCommand(op, command, reply)) {
      // Returning here keeps the half-filled reply from being printed as well.
      return Emit({{"error", "unknown op \"" + op + "\""}});
    }
  } catch (const nlohmann::json::exception&) {
    // Reached when value() or get() meets a member of another type, such as a text "timeout_ms".
    // Calls made before the throw are not undone: the user id set by the same connect stays set.
    return Emit({{"error", "a member of the wrong type"}});
  } catch (const BadCommand& bad) {
    return Emit({{"error", bad.what()}});
  }
  Emit(reply);
}

// Runs inside the try block of Command(), so it can let bad members throw. It returns true for a
// known op even when the client refused the call; that refusal shows in "ok".
bool RelayProbe::RoomCommand(const std::string& op, const nlohmann::json& command, nlohmann::json& reply) {
  if (op == "create") {
    std::optional<std::string> name;
    // Absent and null both mean "no name given", which reaches the client as an empty optional and
    // not as an empty string.
    if (command.contains("name") && !command["name"].is_null()) name = command["name"].get<std::string>();
    // The properties inside "options" belong to the room, and the outer "props" to the joining
    // player.
    reply["ok"] = client_->CreateRoom(name, OptionsMember(command), TableMember(command, "props"),
                                      Users(command, "expected"));
  } else if (op == "join") {
    reply["ok"] = client_->JoinRoom(command.value("name", ""), TableMember(command, "props"));
  } else if (op == "join_random") {
    reply["ok"] = client_->JoinRandomRoom(TableMember(command, "filter"), Users(command, "expected"));
  } else if (op == "join_or_create") {
    reply["ok"] = client_->JoinOrCreateRoom(command.value("name", ""), OptionsMember(command), Users(command, "expected"));
  } else if (op == "leave") {
    reply["ok"] = client_->LeaveRoom();
  } else if (op == "rejoin") {
    reply["ok"] = client_->ReconnectAndRejoin();
  } else if (op == "set_player") {
    reply["ok"] = client_->SetPlayerProperties(TableMember(command, "props"));
  } else if (op == "set_room") {
    reply["ok"] = client_->SetRoomProperties(TableMember(command, "props"));
  } else if (op == "expected") {
    reply["ok"] = client_->SetExpectedUsers(Users(command, "users"));
  } else if (op == "open") {
    reply["ok"] = client_->SetOpen(command.value("open", true));
  } else if (op == "event") {
    auto content = ContentFromJson(command.value("content", nlohmann::json()));
    if (!content) throw BadCommand("\"content\" must be a relay value or an object of them");
    // Text picks a group and a list picks actors: [2] gives Listed with actor 2, while an absent
    // "to" means all. Other text, such as "bob", fails the conversion to a list of numbers and is
    // answered as a member of the wrong type.
    nlohmann::json to = command.value("to", nlohmann::json("all"));
    EventReceivers receivers = EventReceivers::Listed;
    std::vector<int32_t> actors;
    if (to == "master") receivers = EventReceivers::Master;
    else if (to == "all") receivers = EventReceivers::All;
    else actors = to.get<std::vector<int32_t>>();
    reply["ok"] = client_->RaiseEvent(static_cast<uint8_t>(command.value("code", 0)), *content, receivers, actors,
                                      command.value("reliable", true));
  } else if (op == "room") {
    const Room* room = client_->CurrentRoom();
    if (!room) {
      // Being outside a room is a normal answer, so the reply carries null and the op still counts
      // as known.
      reply["room"] = nullptr;
      return true;
    }
    nlohmann::json players = nlohmann::json::array();
    for (const auto& [actor, player] : room->players) players.push_back(PlayerJson(*room, player));
    reply["room"] = {{"name", room->name},
                     {"visible", room->options.visible},
                     {"open", room->options.open},
                     {"max_players", room->options.maxPlayers},
                     {"props", ToJson(room->options.properties)},
                     {"expected", room->expectedUsers},
                     {"players", players}};
  } else if (op == "counters") {
    // Reads the counters without touching the copy that Tick() compares with, so asking here does
    // not suppress the next change line.
    OnlineCounters counters = client_->Counters();
    reply["counters"] = {counters.playersInRooms, counters.playersOnMaster, counters.rooms};
  } else {
    return false;
  }
  return true;
}

void RelayProbe::OnConnectedToNameServer() { Emit({{"callback", "ConnectedToNameServer"}}); }
void RelayProbe::OnRegionListReceived(const std::vector<std::string>& codes) {
  Emit({{"callback", "RegionListReceived"}, {"regions", codes}});
}
void RelayProbe::OnConnectedToMaster() { Emit({{"callback", "ConnectedToMaster"}}); }
void RelayProbe::OnDisconnected(DisconnectCause cause) {
  Emit({{"callback", "Disconnected"}, {"cause", DisconnectCauseName(cause)}});
}
void RelayProbe::OnCustomAuthenticationFailed(const std::string& message) {
  Emit({{"callback", "CustomAuthenticationFailed"}, {"message", message}});
}

void RelayProbe::OnCreatedRoom() { Emit({{"callback", "CreatedRoom"}}); }
void RelayProbe::OnCreateRoomFailed(int32_t code, const std::string& message) {
  Emit({{"callback", "CreateRoomFailed"}, {"code", code}, {"message", message}});
}
void RelayProbe::OnJoinedRoom() {
  // The room pointer can be null, so the name falls back to empty text.
  const Room* room = client_->CurrentRoom();
  Emit({{"callback", "JoinedRoom"},
        {"room", room ? room->name : ""},
        {"actor", client_->localPlayer().actorNumber},
        {"master", client_->localPlayer().isMaster}});
}
void RelayProbe::OnJoinRoomFailed(int32_t code, const std::string& message) {
  Emit({{"callback", "JoinRoomFailed"}, {"code", code}, {"message", message}});
}
void RelayProbe::OnJoinRandomFailed(int32_t code, const std::string& message) {
  Emit({{"callback", "JoinRandomFailed"}, {"code", code}, {"message", message}});
}
void RelayProbe::OnLeftRoom() { Emit({{"callback", "LeftRoom"}}); }
void RelayProbe::OnPlayerEnteredRoom(const RoomPlayer& player) {
  Emit({{"callback", "PlayerEntered"}, {"actor", player.actor}, {"user", player.userId}});
}
// "inactive" is true when a lost link leaves the seat held for a rejoin, and false when the player
// is gone for good. One player can cause both lines, first true and then false once the hold runs
// out.
void RelayProbe::OnPlayerLeftRoom(const RoomPlayer& player) {
  Emit({{"callback", "PlayerLeft"}, {"actor", player.actor}, {"inactive", player.inactive}});
}
// Prints the changed entries alone; the "room" op gives the full table.
void RelayProbe::OnRoomPropertiesUpdate(const Table& changed) {
  Emit({{"callback", "RoomPropertiesUpdate"}, {"changed", ToJson(changed)}});
}
void RelayProbe::OnPlayerPropertiesUpdate(const RoomPlayer& player, const Table& changed) {
  Emit({{"callback", "PlayerPropertiesUpdate"}, {"actor", player.actor}, {"changed", ToJson(changed)}});
}
void RelayProbe::OnMasterClientSwitched(const RoomPlayer& master) {
  Emit({{"callback", "MasterClientSwitched"}, {"actor", master.actor}});
}
void RelayProbe::OnEvent(uint8_t code, const EventContent& content, int32_t sender) {
  Emit({{"callback", "Event"}, {"code", code}, {"content", ToJson(content)}, {"sender", sender}});
}

}  // namespace relay::testing
