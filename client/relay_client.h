// RelayClient: what the game reads of the match client's relay connection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ts {

class RelayClient {
 public:
  virtual ~RelayClient() = default;

  virtual bool InRoom() const = 0;
  // The current room's name; empty outside a room.
  virtual std::string RoomName() const = 0;
  // A visible room is a public one.
  virtual bool RoomIsVisible() const = 0;
  // The room property "I", the match counter; absent in some rooms.
  virtual std::optional<int32_t> RoomMatchCounter() const = 0;
  // The relay region code ("eu", "us", "usw", ...); empty before one is known.
  virtual std::string Region() const = 0;
};

}  // namespace ts
