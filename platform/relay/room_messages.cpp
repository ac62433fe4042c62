/*
 * Turns room requests and notices into packets and back. Encode writes a kind byte and lets the
 * Write overload for the held alternative add its fields through Out; decoding checks the kind
 * byte, then ReadRequest or ReadNotice picks the fields by the alternative's index and reads them
 * through In. Nothing on the wire names a field, so the order of the variant's alternatives, the
 * Write overloads and the case blocks must change together. Readers don't stop the decoding at a
 * fault: they note it and go on, and In::Done decides at the end whether the message counts.
 */
#include "platform/relay/room_messages.h"

#include <algorithm>
#include <limits>

#include "platform/relay/messages.h"

namespace relay {

namespace {

// One leading bit tells a table (1) from a single value (0), and In::Content branches on it.
// EventContentBytes measures through this same function, so the size it reports includes that bit.
void WriteContent(sim::BitWriter& out, const EventContent& content) {
  if (auto* table = std::get_if<Table>(&content)) {
    out.WriteBool(true);
    WriteTable(out, *table);
  } else {
    out.WriteBool(false);
    WriteValue(out, std::get<Value>(content));
  }
}

}  // namespace

const char* RoomErrorText(RoomError error) {
  switch (error) {
    case RoomError::NoSuchRoom: return "no such room";
    case RoomError::RoomFull: return "room full";
    case RoomError::RoomClosed: return "room closed";
    case RoomError::RejoinRefused: return "rejoin refused";
    case RoomError::AlreadyInRoom: return "already in a room";
    case RoomError::NameInUse: return "room name in use";
    case RoomError::InvalidRequest: return "invalid request";
    case RoomError::TooManyFailedJoins: return "too many failed joins";
    case RoomError::NoMatchingRoom: return "no matching room";
  }
  // Reached by a number that is no enumerator, such as an int32 code cast to RoomError.
  return "unknown";
}

bool IsValidRoomName(const std::string& name) {
  if (name.empty() || name.size() > kMaxRoomNameBytes) return false;
  // Plain ASCII ranges keep the answer free of the locale and refuse each byte of a multi-byte
  // character. The length above is in bytes too.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// Keys that changed doesn't name stay as they are, and a none value for a key the table lacks does
// nothing. The two arguments must be different tables, since erasing from the one being walked
// would break the loop.
void MergeInto(Table& table, const Table& changed) {
  for (const auto& [key, value] : changed) {
    if (std::holds_alternative<std::monostate>(value))
      table.erase(key);
    else
      table[key] = value;
  }
}

// Measures by encoding into a scratch writer. Content the writer can't hold gives the largest
// size_t, so a plain "greater than the limit" test refuses it without a separate error path.
std::size_t EventContentBytes(const EventContent& content) {
  sim::BitWriter out(kMaxMessageBytes);
  WriteContent(out, content);
  return out.ok() ? out.bytes().size() : std::numeric_limits<std::size_t>::max();
}

}  // namespace relay

namespace relay {

namespace {

// Field writers and readers shared by the messages. A reader sets `ok` false
// on anything out of shape; the caller checks it and the stream at the end.
struct Out {
  sim::BitWriter bits{kMaxMessageBytes};

  void Text(const std::string& text) { bits.WriteText(text); }
  // A count, then the texts. Lobby keys travel in this form as well as user ids.
  void Users(const std::vector<std::string>& users) {
    bits.WriteCount(static_cast<int32_t>(users.size()));
    for (const std::string& id : users) bits.WriteText(id);
  }
  // The field order here is the one In::Options reads back; the same goes for Player.
  void Options(const RoomOptions& options) {
    bits.WriteBool(options.visible);
    bits.WriteBool(options.open);
    bits.WriteInt32(options.maxPlayers);
    WriteTable(bits, options.properties);
    Users(options.lobbyKeys);
    bits.WriteInt32(options.playerTtlMs);
    bits.WriteInt32(options.emptyRoomTtlMs);
  }
  void Player(const RoomPlayer& player) {
    bits.WriteInt32(player.actor);
    Text(player.userId);
    Text(player.nickname);
    WriteTable(bits, player.properties);
    bits.WriteBool(player.inactive);
  }
  void Content(const EventContent& content) { WriteContent(bits, content); }
};

struct In {
  sim::BitReader bits;
  // Faults found by the readers themselves, such as a text that is too long; the stream keeps its
  // own state in bits.ok(). No reader here sets it back to true.
  bool ok = true;

  // An absent text is a fault here, unlike in OptionalText. The empty string returned on a fault
  // only lets the caller carry on, as Done refuses the whole message later.
  std::string Text(size_t maxBytes) {
    auto text = bits.ReadText();
    if (!text || text->size() > maxBytes) {
      ok = false;
      return {};
    }
    return std::move(*text);
  }
  std::vector<std::string> Users(int32_t maxCount, size_t maxBytes) {
    std::vector<std::string> users;
    // 17 is the size in bits of an empty text, the smallest entry there can be; the player count
    // in ReadNotice adds up the same figure.
    int32_t count = bits.ReadCount(17, maxCount);
    // Stops at the first fault, so a bad entry early in a long list doesn't lead to reading the
    // rest.
    for (int32_t i = 0; i < count && ok && bits.ok(); ++i) users.push_back(Text(maxBytes));
    return users;
  }
  // The relay:: prefix is needed: inside In the bare name finds this member and hides the free
  // function.
  Table ReadTable() { return relay::ReadTable(bits, ok); }
  RoomOptions Options() {
    RoomOptions options;
    options.visible = bits.ReadBool();
    options.open = bits.ReadBool();
    // The player limit and the two times are taken as they come, so a decoded RoomOptions has the
    // right form but may still hold a negative or very large number.
    options.maxPlayers = bits.ReadInt32();
    options.properties = ReadTable();
    options.lobbyKeys = Users(kMaxTableEntries, kMaxKeyBytes);
    options.playerTtlMs = bits.ReadInt32();
    options.emptyRoomTtlMs = bits.ReadInt32();
    return options;
  }
  RoomPlayer Player() {
    RoomPlayer player;
    player.actor = bits.ReadInt32();
    player.userId = Text(kMaxUserIdBytes);
    player.nickname = Text(256);
    player.properties = ReadTable();
    player.inactive = bits.ReadBool();
    return player;
  }
  EventContent Content() {
    if (bits.ReadBool()) return ReadTable();
    return ReadValue(bits, ok);
  }
  // Here nullopt is a proper answer, "no text given"; only an overlong text sets ok to false.
  std::optional<std::string> OptionalText(size_t maxBytes) {
    auto text = bits.ReadText();
    if (text && text->size() > maxBytes) ok = false;
    return text;
  }
  // Call it last, once all fields are read: ExpectEnd makes left-over data a fault, so a valid
  // message with a byte added is refused.
  bool Done() {
    bits.ExpectEnd();
    return ok && bits.ok();
  }
};

// Users and actors: a room's worth.
constexpr int32_t kMaxListed = kMaxRoomPlayers;

void Write(Out& out, const CreateRoom& m) {
  // An absent text is not an empty one: absent asks the relay for a name, while an empty name
  // fails IsValidRoomName.
  if (m.name)
    out.bits.WriteText(*m.name);
  else
    out.bits.WriteText(std::nullopt);
  out.Options(m.options);
  WriteTable(out.bits, m.playerProperties);
  out.Users(m.expectedUsers);
}
void Write(Out& out, const JoinRoom& m) {
  out.Text(m.name);
  WriteTable(out.bits, m.playerProperties);
}
void Write(Out& out, const JoinOrCreateRoom& m) {
  out.Text(m.name);
  out.Options(m.options);
  WriteTable(out.bits, m.playerProperties);
  out.Users(m.expectedUsers);
}
void Write(Out& out, const RejoinRoom& m) { out.Text(m.name); }
void Write(Out& out, const JoinRandomRoom& m) {
  WriteTable(out.bits, m.filter);
  WriteTable(out.bits, m.playerProperties);
  out.Users(m.expectedUsers);
}
// No fields, so the kind byte is the whole message.
void Write(Out&, const LeaveRoom&) {}
void Write(Out& out, const SetPlayerProperties& m) { WriteTable(out.bits, m.properties); }
void Write(Out& out, const SetRoomProperties& m) { WriteTable(out.bits, m.properties); }
void Write(Out& out, const SetExpectedUsers& m) { out.Users(m.users); }
void Write(Out& out, const SetRoomOpen& m) { out.bits.WriteBool(m.open); }
void Write(Out& out, const RaiseEvent& m) {
  out.bits.WriteU8(m.code);
  out.Content(m.content);
  out.bits.WriteU8(static_cast<uint8_t>(m.receivers));
  // The list is written whatever the receivers are, since the reader expects a count each time;
  // for Master or All it is normally 0.
  out.bits.WriteCount(static_cast<int32_t>(m.actors.size()));
  for (int32_t actor : m.actors) out.bits.WriteInt32(actor);
  out.bits.WriteBool(m.reliable);
}

void Write(Out& out, const JoinedRoom& m) {
  out.bits.WriteBool(m.created);
  const RoomSnapshot& room = m.room;
  out.Text(room.name);
  out.Options(room.options);
  out.Users(room.expectedUsers);
  out.bits.WriteInt32(room.masterActor);
  out.bits.WriteInt32(room.localActor);
  out.bits.WriteCount(static_cast<int32_t>(room.players.size()));
  for (const RoomPlayer& player : room.players) out.Player(player);
}
void Write(Out& out, const OperationFailed& m) {
  out.bits.WriteU8(static_cast<uint8_t>(m.operation));
  out.bits.WriteInt32(m.code);
  out.Text(m.message);
}
void Write(Out& out, const PlayerEntered& m) { out.Player(m.player); }
void Write(Out& out, const PlayerLeft& m) {
  out.bits.WriteInt32(m.actor);
  out.bits.WriteBool(m.inactive);
}
void Write(Out& out, const PlayerPropertiesChanged& m) {
  out.bits.WriteInt32(m.actor);
  WriteTable(out.bits, m.changed);
}
void Write(Out& out, const RoomChanged& m) {
  WriteTable(out.bits, m.changed);
  // A flag comes before each optional part, so "unchanged" differs from "now empty". No expected
  // users given writes a single 0 bit; an empty list writes a 1 bit and a count of 0, which clears
  // them.
  out.bits.WriteBool(m.open.has_value());
  if (m.open) out.bits.WriteBool(*m.open);
  out.bits.WriteBool(m.expectedUsers.has_value());
  if (m.expectedUsers) out.Users(*m.expectedUsers);
}
void Write(Out& out, const MasterSwitched& m) { out.bits.WriteInt32(m.actor); }
void Write(Out& out, const EventReceived& m) {
  out.bits.WriteU8(m.code);
  out.Content(m.content);
  out.bits.WriteInt32(m.sender);
}
void Write(Out&, const LeftRoom&) {}
void Write(Out& out, const OnlineCounters& m) {
  out.bits.WriteInt32(m.playersInRooms);
  out.bits.WriteInt32(m.playersOnMaster);
  out.bits.WriteInt32(m.rooms);
}

// The visit needs a Write overload for each alternative, so a new message without one doesn't
// compile. The switches in ReadRequest and ReadNotice give no such help: a forgotten case ends in
// nullopt.
template <class Message>
std::vector<uint8_t> EncodeWith(uint8_t kind, const Message& message) {
  Out out;
  out.bits.WriteU8(kind);
  std::visit([&](const auto& m) { Write(out, m); }, message);
  // Copies the bytes out, as the writer that holds them ends with this call.
  return std::vector<uint8_t>(out.bits.bytes().begin(), out.bits.bytes().end());
}

// The case numbers are positions in RoomRequest. Each read moves the stream on, so the statements
// within a case must keep the order of the matching Write.
std::optional<RoomRequest> ReadRequest(In& in, uint8_t index) {
  switch (index) {
    case 0: {
      CreateRoom m;
      // 256 is well above the 32 bytes a room name may have. A name of 40 bytes thus still decodes
      // and can be answered with a code, while one of 257 makes the message malformed.
      m.name = in.OptionalText(256);
      m.options = in.Options();
      m.playerProperties = in.ReadTable();
      m.expectedUsers = in.Users(kMaxListed, kMaxUserIdBytes);
      return m;
    }
    case 1: {
      JoinRoom m;
      m.name = in.Text(256);
      m.playerProperties = in.ReadTable();
      return m;
    }
    case 2: {
      JoinOrCreateRoom m;
      m.name = in.Text(256);
      m.options = in.Options();
      m.playerProperties = in.ReadTable();
      m.expectedUsers = in.Users(kMaxListed, kMaxUserIdBytes);
      return m;
    }
    case 3:
      return RejoinRoom{in.Text(256)};
    case 4: {
      JoinRandomRoom m;
      m.filter = in.ReadTable();
      m.playerProperties = in.ReadTable();
      m.expectedUsers = in.Users(kMaxListed, kMaxUserIdBytes);
      return m;
    }
    case 5:
      return LeaveRoom{};
    case 6:
      return SetPlayerProperties{in.ReadTable()};
    case 7:
      return SetRoomProperties{in.ReadTable()};
    case 8:
      return SetExpectedUsers{in.Users(kMaxListed, kMaxUserIdBytes)};
    case 9:
      return SetRoomOpen{in.bits.ReadBool()};
    case 10: {
      RaiseEvent m;
      m.code = in.bits.ReadU8();
      m.content = in.Content();
      uint8_t receivers = in.bits.ReadU8();
      // A receivers byte of 3 or more is malformed. The cast below still runs, but its result is
      // dropped with the message.
      if (receivers > static_cast<uint8_t>(EventReceivers::Listed)) in.ok = false;
      m.receivers = static_cast<EventReceivers>(receivers);
      // Each actor takes 32 bits, and a list longer than a room's 16 seats is refused.
      int32_t count = in.bits.ReadCount(32, kMaxListed);
      for (int32_t i = 0; i < count && in.bits.ok(); ++i) m.actors.push_back(in.bits.ReadInt32());
      m.reliable = in.bits.ReadBool();
      return m;
    }
    default:
      return std::nullopt;
  }
}

std::optional<RoomNotice> ReadNotice(In& in, uint8_t index) {
  switch (index) {
    case 0: {
      JoinedRoom m;
      m.created = in.bits.ReadBool();
      RoomSnapshot& room = m.room;
      room.name = in.Text(256);
      room.options = in.Options();
      room.expectedUsers = in.Users(kMaxListed, kMaxUserIdBytes);
      room.masterActor = in.bits.ReadInt32();
      room.localActor = in.bits.ReadInt32();
      // The smallest player: an actor, two empty texts, an empty table, a flag.
      int32_t count = in.bits.ReadCount(32 + 17 + 17 + 32 + 1, kMaxListed);
      // Actor numbers aren't compared with each other here; when two players share one,
      // RoomMirror::Apply keeps the later.
      for (int32_t i = 0; i < count && in.ok && in.bits.ok(); ++i) room.players.push_back(in.Player());
      return m;
    }
    case 1: {
      OperationFailed m;
      uint8_t operation = in.bits.ReadU8();
      // The operation is checked because it selects a callback later; the code is passed on as any
      // 32-bit number.
      if (operation > static_cast<uint8_t>(RoomOperation::JoinRandom)) in.ok = false;
      m.operation = static_cast<RoomOperation>(operation);
      m.code = in.bits.ReadInt32();
      m.message = in.Text(256);
      return m;
    }
    case 2:
      return PlayerEntered{in.Player()};
    case 3: {
      PlayerLeft m;
      m.actor = in.bits.ReadInt32();
      m.inactive = in.bits.ReadBool();
      return m;
    }
    case 4: {
      PlayerPropertiesChanged m;
      m.actor = in.bits.ReadInt32();
      m.changed = in.ReadTable();
      return m;
    }
    case 5: {
      RoomChanged m;
      m.changed = in.ReadTable();
      // The first bit says whether a value follows, the second is the value: 1 then 0 means the
      // room closed, a lone 0 means no change.
      if (in.bits.ReadBool()) m.open = in.bits.ReadBool();
      if (in.bits.ReadBool()) m.expectedUsers = in.Users(kMaxListed, kMaxUserIdBytes);
      return m;
    }
    case 6:
      return MasterSwitched{in.bits.ReadInt32()};
    case 7: {
      EventReceived m;
      m.code = in.bits.ReadU8();
      m.content = in.Content();
      m.sender = in.bits.ReadInt32();
      return m;
    }
    case 8:
      return LeftRoom{};
    case 9: {
      OnlineCounters m;
      m.playersInRooms = in.bits.ReadInt32();
      m.playersOnMaster = in.bits.ReadInt32();
      m.rooms = in.bits.ReadInt32();
      return m;
    }
    default:
      return std::nullopt;
  }
}

template <class Message, class Reader>
std::optional<Message> DecodeWith(std::span<const uint8_t> bytes, uint8_t first, Reader read) {
  // For requests first is 32 and there are 11 alternatives, so kinds 32 to 42 pass and 43 is
  // refused. The empty check must come first, as bytes[0] is read right after it.
  if (bytes.empty() || bytes[0] < first || bytes[0] >= first + std::variant_size_v<Message>) return std::nullopt;
  In in{sim::BitReader(bytes)};
  // Skips the kind byte, already used above, so that the readers start at the first field.
  in.bits.ReadU8();
  std::optional<Message> message = read(in, static_cast<uint8_t>(bytes[0] - first));
  // Only here do the faults noted on the way take effect; without Done a cut or overlong message
  // would come back as a valid one.
  if (!message || !in.Done()) return std::nullopt;
  return message;
}

}  // namespace

// The position in the variant is the wire kind: RaiseEvent, at index 10, goes out as 42. Inserting
// an alternative anywhere but at the end renumbers those after it, and both ends must agree on
// that.
std::vector<uint8_t> Encode(const RoomRequest& request) {
  return EncodeWith(static_cast<uint8_t>(kFirstRoomRequestKind + request.index()), request);
}

std::vector<uint8_t> Encode(const RoomNotice& notice) {
  return EncodeWith(static_cast<uint8_t>(kFirstRoomNoticeKind + notice.index()), notice);
}

// Looks at the first byte only, to route a packet; true doesn't mean that DecodeRoomRequest will
// accept it.
bool IsRoomRequest(std::span<const uint8_t> bytes) {
  return !bytes.empty() && bytes[0] >= kFirstRoomRequestKind &&
         bytes[0] < kFirstRoomRequestKind + std::variant_size_v<RoomRequest>;
}

// Notices take kinds 64 to 73. Requests start at 32, so their range can grow to 32 alternatives
// before the two meet.
bool IsRoomNotice(std::span<const uint8_t> bytes) {
  return !bytes.empty() && bytes[0] >= kFirstRoomNoticeKind &&
         bytes[0] < kFirstRoomNoticeKind + std::variant_size_v<RoomNotice>;
}

std::optional<RoomRequest> DecodeRoomRequest(std::span<const uint8_t> bytes) {
  return DecodeWith<RoomRequest>(bytes, kFirstRoomRequestKind, ReadRequest);
}

std::optional<RoomNotice> DecodeRoomNotice(std::span<const uint8_t> bytes) {
  return DecodeWith<RoomNotice>(bytes, kFirstRoomNoticeKind, ReadNotice);
}

}  // namespace relay
