// The relay's room messages: the operations a client asks of the region host
// it is connected to (rooms live there) and what the host tells the members
// of a room and the clients on the host.
//
// Every request and notice is one packet on the control channel (reliable,
// in order per connection), apart from events raised as unreliable, which
// travel on the event channel in both directions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/relay/relay_ticket.h"  // kMaxUserIdBytes
#include "platform/relay/wire_value.h"

namespace relay {

// The codes a failed room operation answers with.
enum class RoomError : int32_t {
  NoSuchRoom = 32758,
  RoomFull = 32765,
  RoomClosed = 32600,
  RejoinRefused = 32601,
  AlreadyInRoom = 32602,
  NameInUse = 32603,
  InvalidRequest = 32604,
  TooManyFailedJoins = 32605,
  NoMatchingRoom = 32606,
};
const char* RoomErrorText(RoomError error);

// The bounds of room requests. A name outside the name rules is a user's
// typing and answered with a code; anything else beyond these closes the
// connection.
inline constexpr std::size_t kMaxRoomNameBytes = 32;
inline constexpr int32_t kMaxRoomPlayers = 16;
inline constexpr std::size_t kMaxRoomKeyBytes = 16;
inline constexpr std::size_t kMaxRoomTextBytes = 64;  // longer texts are cut to whole characters
inline constexpr std::size_t kMaxRoomKeys = 32;
inline constexpr std::size_t kMaxEventBytes = 1024;

// 1 to 32 letters, digits, "-" and "_".
bool IsValidRoomName(const std::string& name);

struct RoomOptions {
  bool visible = true;  // found by random joins; a hidden room joins by name only
  bool open = true;
  int32_t maxPlayers = 6;
  Table properties;
  std::vector<std::string> lobbyKeys;  // the properties random joins may filter on
  int32_t playerTtlMs = 0;             // how long a dropped player keeps its seat
  int32_t emptyRoomTtlMs = 0;          // how long a room without active players lives
  bool operator==(const RoomOptions&) const = default;
};

// The content of an event: a value or a table.
using EventContent = std::variant<Value, Table>;

enum class EventReceivers : uint8_t { Master = 0, All = 1, Listed = 2 };

// Client to relay.
struct CreateRoom {
  std::optional<std::string> name;  // none: the relay names it
  RoomOptions options;
  Table playerProperties;
  std::vector<std::string> expectedUsers;
};
struct JoinRoom {
  std::string name;
  Table playerProperties;
};
struct JoinOrCreateRoom {
  std::string name;
  RoomOptions options;  // when it is created
  Table playerProperties;
  std::vector<std::string> expectedUsers;
};
// Back into the room as the player this id was there.
struct RejoinRoom {
  std::string name;
};
// The oldest visible, open room of this application, version and region
// whose lobby keys equal the filter's and that has seats for the joiner and
// the users it lists.
struct JoinRandomRoom {
  Table filter;
  Table playerProperties;
  std::vector<std::string> expectedUsers;
};
struct LeaveRoom {};
struct SetPlayerProperties {  // the sender's own
  Table properties;
};
struct SetRoomProperties {
  Table properties;
};
struct SetExpectedUsers {  // empty clears them
  std::vector<std::string> users;
};
struct SetRoomOpen {
  bool open = true;
};
struct RaiseEvent {
  uint8_t code = 0;
  EventContent content;
  EventReceivers receivers = EventReceivers::All;
  std::vector<int32_t> actors;  // for Listed
  bool reliable = true;
};
using RoomRequest = std::variant<CreateRoom, JoinRoom, JoinOrCreateRoom, RejoinRoom, JoinRandomRoom, LeaveRoom,
                                 SetPlayerProperties, SetRoomProperties, SetExpectedUsers, SetRoomOpen, RaiseEvent>;

// Relay to client.
struct RoomPlayer {
  int32_t actor = 0;
  std::string userId;
  std::string nickname;
  Table properties;
  bool inactive = false;
  bool operator==(const RoomPlayer&) const = default;
};
struct RoomSnapshot {
  std::string name;
  RoomOptions options;
  std::vector<std::string> expectedUsers;
  int32_t masterActor = 0;
  int32_t localActor = 0;
  std::vector<RoomPlayer> players;  // by actor number
  bool operator==(const RoomSnapshot&) const = default;
};
struct JoinedRoom {
  bool created = false;
  RoomSnapshot room;
};
enum class RoomOperation : uint8_t { Create = 0, Join = 1, JoinRandom = 2 };
struct OperationFailed {
  RoomOperation operation = RoomOperation::Join;
  int32_t code = 0;
  std::string message;
};
// A new player, or an inactive one back.
struct PlayerEntered {
  RoomPlayer player;
};
struct PlayerLeft {
  int32_t actor = 0;
  bool inactive = false;  // its seat is held for the player time-to-live
};
struct PlayerPropertiesChanged {
  int32_t actor = 0;
  Table changed;  // a none value removes the key
};
struct RoomChanged {
  Table changed;  // a none value removes the key
  std::optional<bool> open;
  std::optional<std::vector<std::string>> expectedUsers;
};
struct MasterSwitched {
  int32_t actor = 0;
};
struct EventReceived {
  uint8_t code = 0;
  EventContent content;
  int32_t sender = 0;
};
struct LeftRoom {};
// The region's players in rooms, players outside rooms and rooms with an
// active player, of this application across its versions.
struct OnlineCounters {
  int32_t playersInRooms = 0;
  int32_t playersOnMaster = 0;
  int32_t rooms = 0;
  bool operator==(const OnlineCounters&) const = default;
};
using RoomNotice = std::variant<JoinedRoom, OperationFailed, PlayerEntered, PlayerLeft, PlayerPropertiesChanged,
                                RoomChanged, MasterSwitched, EventReceived, LeftRoom, OnlineCounters>;

// The wire form: the kind byte (kFirstRoomRequestKind or kFirstRoomNoticeKind
// plus the alternative's index), then the fields on the bit stream. The
// decoders give nullopt for anything but one whole, well-formed message.
inline constexpr uint8_t kFirstRoomRequestKind = 32;
inline constexpr uint8_t kFirstRoomNoticeKind = 64;
std::vector<uint8_t> Encode(const RoomRequest& request);
std::vector<uint8_t> Encode(const RoomNotice& notice);
bool IsRoomRequest(std::span<const uint8_t> bytes);
bool IsRoomNotice(std::span<const uint8_t> bytes);
std::optional<RoomRequest> DecodeRoomRequest(std::span<const uint8_t> bytes);
std::optional<RoomNotice> DecodeRoomNotice(std::span<const uint8_t> bytes);

// Merges a change into a table: a none value removes its key.
void MergeInto(Table& table, const Table& changed);
// The bytes an event's content takes on the wire.
std::size_t EventContentBytes(const EventContent& content);

}  // namespace relay
