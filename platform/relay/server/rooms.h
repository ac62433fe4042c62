// Rooms: the rooms of one region host, on the relay's monotonic clock.
//
// A room belongs to an application id and version text: clients of another
// version never see it. Actor numbers start at 1 and are never reused; the
// creator is master, and when the master leaves or goes inactive the lowest
// active actor takes over. A lost link makes a player inactive: it keeps its
// actor, id, properties and seat for the room's player time-to-live, and a
// rejoin or a join by name in that time (into a closed or full room too)
// brings it back. A player that leaves, or whose client disconnected on
// purpose, is gone for good. A room without active players lives for its
// empty-room time-to-live and joins only by name meanwhile. Both limits hold
// to the millisecond: a deadline of t still counts at t.
//
// Seats: a room is full for an unlisted user at active + inactive + listed
// absent users >= max players; a listed user may take its held seat. A listed
// seat lapses expectedSeatMs after it was listed.
//
// Requests beyond the bounds of room_messages.h make Handle() false (the
// caller closes the peer); a user's mistakes are answered with a code.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/relay/room_messages.h"

namespace relay::server {

using PeerId = uint32_t;

struct RoomSettings {
  int64_t maxTtlMs = 300'000;         // the longest time-to-live a room may ask for
  int64_t expectedSeatMs = 30'000;    // how long a listed user's seat is held
  int64_t counterIntervalMs = 5'000;  // how often the online counters are pushed
  int32_t failedJoinsPerMinute = 10;  // joins by name an id may fail in a minute
};

// The peer a request came from, as its hello named it.
struct RoomMember {
  PeerId peer = 0;
  std::string userId;
  std::string nickname;
  std::string appId;
  std::string appVersion;
};

struct RoomOutgoing {
  PeerId peer = 0;
  bool reliable = true;
  RoomNotice notice;
};

class Rooms {
 public:
  Rooms(RoomSettings settings, std::function<int64_t()> monotonicMs);

  // False when the request is beyond the bounds (the caller closes the peer).
  bool Handle(const RoomMember& member, RoomRequest request);
  // The peer is gone: its player leaves for good when its client said
  // goodbye, and goes inactive when the link was lost or taken over.
  void Lost(PeerId peer, bool saidGoodbye);
  // Ends the time-to-lives and listed seats that ran out.
  void Tick();

  bool InRoom(PeerId peer) const { return seats_.count(peer) != 0; }
  // The room an active player is in, for the room's session: a key unique on
  // this host, the master's user id and the player time-to-live.
  struct Membership {
    std::string room;
    std::string masterUserId;
    int64_t playerTtlMs = 0;
  };
  std::optional<Membership> MembershipOf(PeerId peer) const;
  // The master's user id of a room by its membership key; empty when the
  // room has none (or is gone).
  std::string MasterOf(const std::string& room) const;
  struct Counts {
    int32_t playersInRooms = 0;  // active players
    int32_t rooms = 0;           // rooms with an active player
  };
  Counts CountsOf(const std::string& appId) const;
  size_t RoomCount() const { return rooms_.size(); }

  std::vector<RoomOutgoing> TakeOutgoing() { return std::exchange(outgoing_, {}); }

 private:
  struct Player {
    RoomPlayer info;
    PeerId peer = 0;  // while active
    int64_t inactiveSince = 0;
  };
  struct Listed {
    std::string userId;
    int64_t since = 0;
  };
  struct Room {
    std::string appId, appVersion, name;
    uint64_t serial = 0;  // creation order
    RoomOptions options;
    std::vector<Listed> expected;
    std::map<int32_t, Player> players;
    int32_t master = 0;  // 0 while no player is active
    int32_t nextActor = 1;
    int64_t emptySince = 0;
    int32_t active = 0;
  };
  using RoomKey = std::tuple<std::string, std::string, std::string>;  // app id, version, name
  struct Place {
    RoomKey room;
    int32_t actor = 0;
  };

  void Create(const RoomMember& member, std::optional<std::string> name, RoomOptions options, Table properties,
              std::vector<std::string> expected, RoomOperation operation);
  void JoinByName(const RoomMember& member, const std::string& name, Table properties);
  void JoinRandom(const RoomMember& member, const JoinRandomRoom& request);
  void Rejoin(const RoomMember& member, const std::string& name);
  void Leave(PeerId peer, bool tellLeaver);
  bool Apply(PeerId peer, const SetPlayerProperties& request);
  bool Apply(PeerId peer, const SetRoomProperties& request);
  void Apply(PeerId peer, const SetExpectedUsers& request);
  void Apply(PeerId peer, const SetRoomOpen& request);
  bool Apply(PeerId peer, const RaiseEvent& request);

  // The room, after ending what ran out in it; null when there is none (any more).
  Room* Find(const RoomKey& key);
  // Ends the room's lapsed seats and players; false when the room itself ended.
  bool Expire(Room& room, int64_t now);
  Room* RoomOf(PeerId peer, int32_t* actor);
  void Index(const Room& room);
  void Unindex(const Room& room);
  // Whether the joiner and the users it lists (not yet present or listed) find seats.
  bool Fits(const Room& room, const std::string& userId, const std::vector<std::string>& alsoListed) const;
  void Seat(const RoomMember& member, Room& room, const RoomKey& key, Table properties, bool created);
  void Restore(const RoomMember& member, Room& room, const RoomKey& key, Player& player);
  void Deactivate(Room& room, Player& player);
  void ElectMaster(Room& room);
  void List(Room& room, const std::vector<std::string>& users);
  void Fail(PeerId peer, RoomOperation operation, RoomError error);
  bool CountFailedJoin(const std::string& userId, bool failed);
  void ToActive(const Room& room, const RoomNotice& notice, bool reliable = true);
  void Send(PeerId peer, RoomNotice notice, bool reliable = true);
  RoomSnapshot Snapshot(const Room& room, int32_t localActor) const;
  std::string FreshName(const std::string& appId, const std::string& appVersion);

  RoomSettings settings_;
  std::function<int64_t()> now_;
  std::map<RoomKey, Room> rooms_;
  std::map<uint64_t, Room*> bySerial_;  // the rooms in creation order
  // Random joins look rooms up by application and version, and by the value
  // of each lobby key, in creation order.
  using Version = std::pair<std::string, std::string>;
  using LobbyEntry = std::tuple<std::string, std::string, std::string, Value>;  // app, version, key, value
  std::map<Version, std::set<uint64_t>> byVersion_;
  std::map<LobbyEntry, std::set<uint64_t>> lobby_;
  std::map<PeerId, Place> seats_;  // active players by peer
  struct Failures {
    int64_t windowStart = 0;
    int32_t count = 0;
  };
  std::map<std::string, Failures> failures_;  // by user id
  uint64_t nextSerial_ = 1;
  std::vector<RoomOutgoing> outgoing_;
};

}  // namespace relay::server
