#include "platform/relay/room_messages.h"

#include <algorithm>
#include <limits>

#include "platform/relay/messages.h"

namespace relay {

namespace {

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
  return "unknown";
}

bool IsValidRoomName(const std::string& name) {
  if (name.empty() || name.size() > kMaxRoomNameBytes) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

void MergeInto(Table& table, const Table& changed) {
  for (const auto& [key, value] : changed) {
    if (std::holds_alternative<std::monostate>(value))
      table.erase(key);
    else
      table[key] = value;
  }
}

std::size_t EventContentBytes(const EventContent& content) {
  sim::BitWriter out(kMaxMessageBytes);
  WriteContent(out, content);
  return out.ok() ? out.bytes().size() : std::numeric_limits<std::size_t>::max();
}

}  // namespace relay
