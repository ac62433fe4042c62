// Room: a client's view of the room it is in, kept up to date by the relay's
// notices before the in-room callbacks run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/relay/room_messages.h"

namespace relay {

struct Room {
  std::string name;
  RoomOptions options;  // visible, open, max players, properties, lobby keys, times-to-live
  std::vector<std::string> expectedUsers;
  int32_t masterActor = 0;
  int32_t localActor = 0;
  std::map<int32_t, RoomPlayer> players;  // by actor number, inactive ones too

  bool IsLocal(const RoomPlayer& player) const { return player.actor == localActor; }
  bool IsMaster(const RoomPlayer& player) const { return player.actor == masterActor; }
};

}  // namespace relay
