/*
 * Keeps the rooms of all apps and versions and carries out the members' requests on them. Handle
 * checks a request's bounds and passes it on; the result is queued in outgoing_ as notices, not
 * sent from here. A peer's seat leads through seats_ to its room, while byVersion_ and lobby_ hold
 * room serials for random joins, and these tables must change together with rooms_. Outdated
 * holds, seats and rooms are removed by Expire, which runs on lookups by name, during random joins
 * and from Tick, so Tick has to be called regularly.
 */
#include "platform/relay/server/rooms.h"

#include <algorithm>
#include <set>

#include "platform/engine/crypto.h"

namespace relay::server {

namespace {

// Length of the window in which one user's failed joins are added up.
constexpr int64_t kFailureWindowMs = 60'000;

// Cuts a text to the room bound, at a whole UTF-8 character.
void CutText(std::string& text) {
  if (text.size() <= kMaxRoomTextBytes) return;
  // text[end] is the first byte to be dropped. While it is a continuation byte the cut would split
  // a character, so it moves back. If the bytes E2 82 AC start one byte before the bound,
  // text[end] is 82, end steps back to E2, and all three bytes go.
  size_t end = kMaxRoomTextBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
}

// Keys within bounds, texts cut; false when the table breaks a bound.
bool Bound(Table& table) {
  if (table.size() > kMaxRoomKeys) return false;
  for (auto& [key, value] : table) {
    if (key.size() > kMaxRoomKeyBytes) return false;
    if (auto* text = std::get_if<std::string>(&value)) CutText(*text);
  }
  return true;
}

// An empty list is fine and repeated ids pass; List and Fits each count a repeated id once.
bool BoundUsers(const std::vector<std::string>& users) {
  if (users.size() > static_cast<size_t>(kMaxRoomPlayers)) return false;
  return std::all_of(users.begin(), users.end(),
                     [](const std::string& id) { return !id.empty() && id.size() <= kMaxUserIdBytes; });
}

// Both times to live may be 0, and with maxTtlMs at 0 nothing else is accepted. Property texts
// that are too long are cut in place, so the caller must go on with these same options.
bool BoundOptions(RoomOptions& options, int64_t maxTtlMs) {
  if (options.maxPlayers < 1 || options.maxPlayers > kMaxRoomPlayers) return false;
  for (int32_t ttl : {options.playerTtlMs, options.emptyRoomTtlMs})
    if (ttl < 0 || ttl > maxTtlMs) return false;
  if (options.lobbyKeys.size() > kMaxRoomKeys) return false;
  for (const std::string& key : options.lobbyKeys)
    if (key.empty() || key.size() > kMaxRoomKeyBytes) return false;
  return Bound(options.properties);
}

// Members without an id, or with one that starts with '~', may not create or join rooms: seats,
// holds and failed joins are all matched by user id. The empty test must come first, as front()
// needs a character.
bool Anonymous(const RoomMember& member) { return member.userId.empty() || member.userId.front() == '~'; }

}  // namespace

// Every stored time comes from this clock and is later subtracted from a newer reading, so it must
// not run backwards.
Rooms::Rooms(RoomSettings settings, std::function<int64_t()> monotonicMs)
    : settings_(settings), now_(std::move(monotonicMs)) {}

// False means that the request broke a size or range bound; nothing was changed and no notice was
// queued. True covers everything else, including refusals, which the member learns of through
// OperationFailed.
bool Rooms::Handle(const RoomMember& member, RoomRequest request) {
  if (auto* create = std::get_if<CreateRoom>(&request)) {
    if (!BoundOptions(create->options, settings_.maxTtlMs) || !Bound(create->playerProperties) ||
        !BoundUsers(create->expectedUsers))
      return false;
    if (Anonymous(member)) return Fail(member.peer, RoomOperation::Create, RoomError::InvalidRequest), true;
    if (InRoom(member.peer)) return Fail(member.peer, RoomOperation::Create, RoomError::AlreadyInRoom), true;
    if (create->name && !IsValidRoomName(*create->name))
      return Fail(member.peer, RoomOperation::Create, RoomError::InvalidRequest), true;
    Create(member, create->name, std::move(create->options), std::move(create->playerProperties),
           std::move(create->expectedUsers), RoomOperation::Create);
    return true;
  }
  if (auto* join = std::get_if<JoinRoom>(&request)) {
    if (!Bound(join->playerProperties)) return false;
    JoinByName(member, join->name, std::move(join->playerProperties));
    return true;
  }
  if (auto* either = std::get_if<JoinOrCreateRoom>(&request)) {
    if (!BoundOptions(either->options, settings_.maxTtlMs) || !Bound(either->playerProperties) ||
        !BoundUsers(either->expectedUsers))
      return false;
    RoomKey key{member.appId, member.appVersion, either->name};
    // Find also clears away a room that has run out, so its name can be created anew. Whatever
    // else stands in the way is left to JoinByName, which reports the reason. When the room
    // exists, the request's options and expected users are not used.
    if (!Anonymous(member) && !InRoom(member.peer) && IsValidRoomName(either->name) && !Find(key)) {
      Create(member, either->name, std::move(either->options), std::move(either->playerProperties),
             std::move(either->expectedUsers), RoomOperation::Join);
    } else {
      JoinByName(member, either->name, std::move(either->playerProperties));
    }
    return true;
  }
  if (auto* rejoin = std::get_if<RejoinRoom>(&request)) {
    Rejoin(member, rejoin->name);
    return true;
  }
  if (auto* random = std::get_if<JoinRandomRoom>(&request)) {
    if (!Bound(random->filter) || !Bound(random->playerProperties) || !BoundUsers(random->expectedUsers))
      return false;
    JoinRandom(member, *random);
    return true;
  }
  if (std::holds_alternative<LeaveRoom>(request)) {
    // LeftRoom is answered even if the peer is in no room.
    Leave(member.peer, true);
    return true;
  }
  if (auto* set = std::get_if<SetPlayerProperties>(&request)) return Apply(member.peer, *set);
  if (auto* set = std::get_if<SetRoomProperties>(&request)) return Apply(member.peer, *set);
  if (auto* set = std::get_if<SetExpectedUsers>(&request)) {
    if (!BoundUsers(set->users)) return false;
    Apply(member.peer, *set);
    return true;
  }
  if (auto* set = std::get_if<SetRoomOpen>(&request)) {
    Apply(member.peer, *set);
    return true;
  }
  // std::get throws for any other alternative, so a new request type needs its own branch above
  // this line.
  return Apply(member.peer, std::get<RaiseEvent>(request));
}

// The caller has already ruled out anonymous members, seated peers and invalid names. The
// operation only labels a failure: join-or-create passes Join, so its errors read as a failed
// join.
void Rooms::Create(const RoomMember& member, std::optional<std::string> name, RoomOptions options, Table properties,
                   std::vector<std::string> expected, RoomOperation operation) {
  RoomKey key{member.appId, member.appVersion, name ? *name : FreshName(member.appId, member.appVersion)};
  if (Find(key)) return Fail(member.peer, operation, RoomError::NameInUse);
  auto [at, inserted] = rooms_.emplace(key, Room{});
  Room& room = at->second;
  room.appId = member.appId;
  room.appVersion = member.appVersion;
  room.name = std::get<2>(key);
  room.serial = nextSerial_++;
  room.options = std::move(options);
  // A plain pointer into rooms_, so this entry must be dropped before the room is erased, as
  // Expire does.
  bySerial_[room.serial] = &room;
  Index(room);
  // Listing comes before seating so that the creator's snapshot already shows the expected users.
  List(room, expected);
  Seat(member, room, key, std::move(properties), true);
}

void Rooms::JoinByName(const RoomMember& member, const std::string& name, Table properties) {
  if (Anonymous(member)) return Fail(member.peer, RoomOperation::Join, RoomError::InvalidRequest);
  if (InRoom(member.peer)) return Fail(member.peer, RoomOperation::Join, RoomError::AlreadyInRoom);
  // Passing false only asks whether the user is still under the limit. The refusals up to this
  // point are not counted as failed joins; those made through refuse are.
  if (!CountFailedJoin(member.userId, false))
    return Fail(member.peer, RoomOperation::Join, RoomError::TooManyFailedJoins);
  auto refuse = [&](RoomError error) {
    CountFailedJoin(member.userId, true);
    Fail(member.peer, RoomOperation::Join, error);
  };
  if (!IsValidRoomName(name)) return refuse(RoomError::NoSuchRoom);
  RoomKey key{member.appId, member.appVersion, name};
  Room* room = Find(key);
  if (!room) return refuse(RoomError::NoSuchRoom);
  // A player who dropped out gets the old seat back before the closed and full checks, as that
  // seat was never given away. The properties sent with this request are ignored and the earlier
  // ones stay.
  for (auto& [actor, player] : room->players)
    if (player.info.userId == member.userId && player.info.inactive) return Restore(member, *room, key, player);
  if (!room->options.open) return refuse(RoomError::RoomClosed);
  if (!Fits(*room, member.userId, {})) return refuse(RoomError::RoomFull);
  Seat(member, *room, key, std::move(properties), false);
}

// Gives back an inactive seat and never makes a new one. Find expires first, so a seat past its
// time to live is already gone and the answer is RejoinRefused. Failures here do not count towards
// the failed join limit.
void Rooms::Rejoin(const RoomMember& member, const std::string& name) {
  if (Anonymous(member)) return Fail(member.peer, RoomOperation::Join, RoomError::InvalidRequest);
  if (InRoom(member.peer)) return Fail(member.peer, RoomOperation::Join, RoomError::AlreadyInRoom);
  RoomKey key{member.appId, member.appVersion, name};
  if (Room* room = Find(key)) {
    for (auto& [actor, player] : room->players)
      if (player.info.userId == member.userId && player.info.inactive) return Restore(member, *room, key, player);
  }
  Fail(member.peer, RoomOperation::Join, RoomError::RejoinRefused);
}

void Rooms::JoinRandom(const RoomMember& member, const JoinRandomRoom& request) {
  if (Anonymous(member)) return Fail(member.peer, RoomOperation::JoinRandom, RoomError::InvalidRequest);
  if (InRoom(member.peer)) return Fail(member.peer, RoomOperation::JoinRandom, RoomError::AlreadyInRoom);
  // The candidates: the rooms of the smallest index the filter names.
  auto version = byVersion_.find(Version{member.appId, member.appVersion});
  if (version == byVersion_.end()) return Fail(member.peer, RoomOperation::JoinRandom, RoomError::NoMatchingRoom);
  const std::set<uint64_t>* candidates = &version->second;
  for (const auto& [key, value] : request.filter) {
    auto entry = lobby_.find(LobbyEntry{member.appId, member.appVersion, key, value});
    // No room of this version has the wanted value under a lobby key, so the other filter entries
    // need no look.
    if (entry == lobby_.end()) {
      candidates = nullptr;
      break;
    }
    // With 200 rooms in the version, 30 under one filter value and 5 under another, only the 5 are
    // walked.
    if (entry->second.size() < candidates->size()) candidates = &entry->second;
  }
  if (!candidates) return Fail(member.peer, RoomOperation::JoinRandom, RoomError::NoMatchingRoom);
  int64_t now = now_();
  // Serials grow with each new room and the set is sorted, so older rooms are tried, and filled,
  // first.
  for (auto it = candidates->begin(); it != candidates->end();) {
    Room& room = *bySerial_.at(*it);
    ++it;  // Expire may end the room and its entries
    if (!room.options.visible || !room.options.open) continue;
    // When Expire returns false the room no longer exists, so room.active may only be read after
    // it. Rooms with nobody active are passed over even while they are kept for returning players.
    if (!Expire(room, now) || room.active == 0) continue;
    // The walked set vouches for at most one filter entry, so all of them are compared here. A
    // property that is not among the lobby keys never matches.
    bool matches = std::all_of(request.filter.begin(), request.filter.end(), [&](const auto& entry) {
      const auto& lobby = room.options.lobbyKeys;
      if (std::find(lobby.begin(), lobby.end(), entry.first) == lobby.end()) return false;
      auto value = room.options.properties.find(entry.first);
      return value != room.options.properties.end() && value->second == entry.second;
    });
    if (!matches || !Fits(room, member.userId, request.expectedUsers)) continue;
    // The players already seated are told of the new holds before the newcomer enters; the
    // newcomer finds them in the snapshot.
    if (!request.expectedUsers.empty()) {
      List(room, request.expectedUsers);
      std::vector<std::string> listed;
      for (const Listed& entry : room.expected) listed.push_back(entry.userId);
      ToActive(room, RoomChanged{{}, std::nullopt, listed});
    }
    Seat(member, room, RoomKey{room.appId, room.appVersion, room.name}, request.playerProperties, false);
    return;
  }
  Fail(member.peer, RoomOperation::JoinRandom, RoomError::NoMatchingRoom);
}

// Tells whether userId and the newly listed users still find room beside the seated players,
// inactive ones included, and the seats held for absent users. Take 4 seats, 2 players and one
// absent listed user B: one seat is free, so C fits alone but not when C also lists D. B fits too,
// because B's own hold is not counted against B.
bool Rooms::Fits(const Room& room, const std::string& userId, const std::vector<std::string>& alsoListed) const {
  auto present = [&](const std::string& id) {
    return std::any_of(room.players.begin(), room.players.end(),
                       [&](const auto& entry) { return entry.second.info.userId == id; });
  };
  auto listed = [&](const std::string& id) {
    return std::any_of(room.expected.begin(), room.expected.end(), [&](const Listed& entry) { return entry.userId == id; });
  };
  int32_t free = room.options.maxPlayers - static_cast<int32_t>(room.players.size());
  for (const Listed& entry : room.expected)
    if (entry.userId != userId && !present(entry.userId)) --free;
  int32_t needed = 1;
  for (size_t i = 0; i < alsoListed.size(); ++i) {
    const std::string& id = alsoListed[i];
    bool repeated = std::find(alsoListed.begin(), alsoListed.begin() + static_cast<long>(i), id) !=
                    alsoListed.begin() + static_cast<long>(i);
    // Users who are repeated, seated or already listed need no further seat; theirs is counted
    // already.
    if (id != userId && !repeated && !present(id) && !listed(id)) ++needed;
  }
  return free >= needed;
}

// Checks nothing itself, so callers must have made sure that the peer has no seat and the room has
// space, or is new.
void Rooms::Seat(const RoomMember& member, Room& room, const RoomKey& key, Table properties, bool created) {
  Player player;
  // Actor numbers only go up within a room, so a number that has left is not handed to someone
  // else.
  player.info.actor = room.nextActor++;
  player.info.userId = member.userId;
  player.info.nickname = member.nickname;
  CutText(player.info.nickname);
  player.info.properties = std::move(properties);
  player.peer = member.peer;
  int32_t actor = player.info.actor;
  room.players[actor] = player;
  ++room.active;
  seats_[member.peer] = Place{key, actor};
  // 0 means that there is no master: the room is new or all its players are inactive. This must
  // precede the snapshot, which carries the master.
  if (room.master == 0) room.master = actor;
  Send(member.peer, JoinedRoom{created, Snapshot(room, actor)});
  for (const auto& [other, seated] : room.players)
    if (seated.peer != 0 && other != actor) Send(seated.peer, PlayerEntered{player.info});
}

// Puts a new peer on an inactive seat. Actor number, nickname and properties stay as they were,
// and the others see the return as PlayerEntered.
void Rooms::Restore(const RoomMember& member, Room& room, const RoomKey& key, Player& player) {
  player.peer = member.peer;
  player.info.inactive = false;
  ++room.active;
  seats_[member.peer] = Place{key, player.info.actor};
  if (room.master == 0) room.master = player.info.actor;
  Send(member.peer, JoinedRoom{false, Snapshot(room, player.info.actor)});
  for (const auto& [other, seated] : room.players)
    if (seated.peer != 0 && other != player.info.actor) Send(seated.peer, PlayerEntered{player.info});
}

// Gives up the seat for good. The player is erased before the notice goes round, so the leaver
// gets no PlayerLeft, and the others hear of the departure before any new master. An emptied room
// is not ended here but by Expire, once its time to live is over.
void Rooms::Leave(PeerId peer, bool tellLeaver) {
  int32_t actor = 0;
  if (Room* room = RoomOf(peer, &actor)) {
    seats_.erase(peer);
    room->players.erase(actor);
    --room->active;
    if (room->active == 0) room->emptySince = now_();
    ToActive(*room, PlayerLeft{actor, false});
    if (room->master == actor) ElectMaster(*room);
  }
  if (tellLeaver) Send(peer, LeftRoom{});
}

// A goodbye frees the seat at once; a connection that just broke leaves it inactive, to be taken
// up again through JoinByName or Rejoin.
void Rooms::Lost(PeerId peer, bool saidGoodbye) {
  if (saidGoodbye) return Leave(peer, false);
  int32_t actor = 0;
  Room* room = RoomOf(peer, &actor);
  if (room) Deactivate(*room, room->players.at(actor));
}

void Rooms::Deactivate(Room& room, Player& player) {
  int64_t now = now_();
  // The seat is looked up by the peer, so it has to go before the peer is set to 0. That 0 then
  // keeps the notices below from being addressed to the lost connection.
  seats_.erase(player.peer);
  player.peer = 0;
  player.info.inactive = true;
  player.inactiveSince = now;
  --room.active;
  if (room.active == 0) room.emptySince = now;
  ToActive(room, PlayerLeft{player.info.actor, true});
  if (room.master == player.info.actor) ElectMaster(room);
}

// Picks the first player, in the table's order, who still has a peer. With none left the master
// stays 0 without a notice, and the next Seat or Restore fills it.
void Rooms::ElectMaster(Room& room) {
  room.master = 0;
  for (const auto& [actor, player] : room.players) {
    if (player.peer == 0) continue;
    room.master = actor;
    break;
  }
  if (room.master != 0) ToActive(room, MasterSwitched{room.master});
}

// An id already listed keeps its first time, so listing it again does not prolong the hold.
void Rooms::List(Room& room, const std::vector<std::string>& users) {
  int64_t now = now_();
  for (const std::string& id : users) {
    bool already = std::any_of(room.expected.begin(), room.expected.end(),
                               [&](const Listed& entry) { return entry.userId == id; });
    if (!already) room.expected.push_back(Listed{id, now});
  }
}

bool Rooms::Apply(PeerId peer, const SetPlayerProperties& request) {
  Table changed = request.properties;
  if (!Bound(changed)) return false;
  int32_t actor = 0;
  Room* room = RoomOf(peer, &actor);
  if (!room) return true;  // left meanwhile
  // The merge is done on a copy: if the result has too many keys, the request is refused and the
  // player's table is untouched.
  Table merged = room->players.at(actor).info.properties;
  MergeInto(merged, changed);
  if (merged.size() > kMaxRoomKeys) return false;
  room->players.at(actor).info.properties = std::move(merged);
  ToActive(*room, PlayerPropertiesChanged{actor, std::move(changed)});
  return true;
}

bool Rooms::Apply(PeerId peer, const SetRoomProperties& request) {
  Table changed = request.properties;
  if (!Bound(changed)) return false;
  Room* room = RoomOf(peer, nullptr);
  if (!room) return true;
  Table merged = room->options.properties;
  MergeInto(merged, changed);
  if (merged.size() > kMaxRoomKeys) return false;
  // Unindex finds the lobby entries by the current property values, so it must run before they are
  // replaced. Otherwise the room would stay listed under its old value.
  Unindex(*room);
  room->options.properties = std::move(merged);
  Index(*room);
  ToActive(*room, RoomChanged{std::move(changed), std::nullopt, std::nullopt});
  return true;
}

// Replaces the whole list. Ids that stay keep the time they were first listed, new ones start now,
// repeats are dropped, and an empty list frees all holds.
void Rooms::Apply(PeerId peer, const SetExpectedUsers& request) {
  Room* room = RoomOf(peer, nullptr);
  if (!room) return;
  std::vector<Listed> kept;
  int64_t now = now_();
  for (const std::string& id : request.users) {
    if (std::any_of(kept.begin(), kept.end(), [&](const Listed& entry) { return entry.userId == id; })) continue;
    auto earlier = std::find_if(room->expected.begin(), room->expected.end(),
                                [&](const Listed& entry) { return entry.userId == id; });
    kept.push_back(earlier != room->expected.end() ? *earlier : Listed{id, now});
  }
  room->expected = std::move(kept);
  std::vector<std::string> listed;
  for (const Listed& entry : room->expected) listed.push_back(entry.userId);
  ToActive(*room, RoomChanged{{}, std::nullopt, std::move(listed)});
}

void Rooms::Apply(PeerId peer, const SetRoomOpen& request) {
  Room* room = RoomOf(peer, nullptr);
  if (!room) return;
  room->options.open = request.open;
  ToActive(*room, RoomChanged{{}, request.open, std::nullopt});
}

bool Rooms::Apply(PeerId peer, const RaiseEvent& request) {
  if (EventContentBytes(request.content) > kMaxEventBytes) return false;
  if (request.actors.size() > static_cast<size_t>(kMaxRoomPlayers)) return false;
  int32_t sender = 0;
  Room* room = RoomOf(peer, &sender);
  if (!room) return true;
  EventReceived event{request.code, request.content, sender};
  // Being a set, it gives an actor named twice one copy only, and numbers that match no player
  // have no effect. The sender is not left out: it gets its own event when it is among the
  // receivers.
  std::set<int32_t> receivers;
  if (request.receivers == EventReceivers::Master) receivers.insert(room->master);
  if (request.receivers == EventReceivers::Listed) receivers.insert(request.actors.begin(), request.actors.end());
  for (const auto& [actor, player] : room->players) {
    if (player.peer == 0) continue;
    if (request.receivers == EventReceivers::All || receivers.count(actor))
      Send(player.peer, event, request.reliable);
  }
  return true;
}

// Null also when the room existed but had run out; it has then been erased, so no older pointer to
// it may be used.
Rooms::Room* Rooms::Find(const RoomKey& key) {
  auto found = rooms_.find(key);
  if (found == rooms_.end()) return nullptr;
  return Expire(found->second, now_()) ? &found->second : nullptr;
}

// Removes whatever has outlived its time and tells the active players. After a return of false the
// reference is dead and must not be touched.
bool Rooms::Expire(Room& room, int64_t now) {
  size_t listed = room.expected.size();
  // The limit itself still counts as held: with 30000 ms, a user listed at 1000 is kept at 31000
  // and dropped at 31001.
  std::erase_if(room.expected, [&](const Listed& entry) { return now - entry.since > settings_.expectedSeatMs; });
  if (room.expected.size() != listed) {
    std::vector<std::string> ids;
    for (const Listed& entry : room.expected) ids.push_back(entry.userId);
    ToActive(room, RoomChanged{{}, std::nullopt, std::move(ids)});
  }
  for (auto it = room.players.begin(); it != room.players.end();) {
    const Player& player = it->second;
    if (player.peer == 0 && now - player.inactiveSince > room.options.playerTtlMs) {
      int32_t actor = it->first;
      it = room.players.erase(it);
      // The second PlayerLeft for this actor: the first said inactive, this one says gone for
      // good.
      ToActive(room, PlayerLeft{actor, false});
    } else {
      ++it;
    }
  }
  // The room's own time to live decides, even if inactive seats would last longer. If the last
  // player drops at 10000 with a room time of 5000 and a player time of 60000, the room may end
  // from 15001 on, seat included.
  if (room.active > 0 || now - room.emptySince <= room.options.emptyRoomTtlMs) return true;
  // The room's own fields lead to its index entries, so rooms_, which destroys it, comes last. No
  // seats_ entry can be left, as those belong to active players only.
  Unindex(room);
  bySerial_.erase(room.serial);
  rooms_.erase(RoomKey{room.appId, room.appVersion, room.name});
  return false;
}

void Rooms::Tick() {
  int64_t now = now_();
  for (auto it = rooms_.begin(); it != rooms_.end();) {
    // Expire may erase the current room, so the next position is taken beforehand.
    auto next = std::next(it);
    Expire(it->second, now);
    it = next;
  }
  std::erase_if(failures_, [&](const auto& entry) { return now - entry.second.windowStart >= kFailureWindowMs; });
  std::erase_if(byVersion_, [](const auto& entry) { return entry.second.empty(); });
  std::erase_if(lobby_, [](const auto& entry) { return entry.second.empty(); });
}

// Lobby keys without a value get no entry, so filtering by such a key does not find the room.
void Rooms::Index(const Room& room) {
  byVersion_[Version{room.appId, room.appVersion}].insert(room.serial);
  for (const std::string& key : room.options.lobbyKeys) {
    auto value = room.options.properties.find(key);
    if (value != room.options.properties.end())
      lobby_[LobbyEntry{room.appId, room.appVersion, key, value->second}].insert(room.serial);
  }
}

void Rooms::Unindex(const Room& room) {
  // Emptied sets stay until Tick(): a random join may be walking one.
  auto version = byVersion_.find(Version{room.appId, room.appVersion});
  if (version != byVersion_.end()) version->second.erase(room.serial);
  for (const std::string& key : room.options.lobbyKeys) {
    auto value = room.options.properties.find(key);
    if (value == room.options.properties.end()) continue;
    auto entry = lobby_.find(LobbyEntry{room.appId, room.appVersion, key, value->second});
    if (entry != lobby_.end()) entry->second.erase(room.serial);
  }
}

namespace {
// MasterOf splits this text again at the first two newlines, so the app id and version must not
// contain one.
std::string MembershipKey(const std::tuple<std::string, std::string, std::string>& key) {
  return std::get<0>(key) + '\n' + std::get<1>(key) + '\n' + std::get<2>(key);
}
}  // namespace

// Empty for a peer without a seat, which includes a player who has become inactive.
std::optional<Rooms::Membership> Rooms::MembershipOf(PeerId peer) const {
  auto seat = seats_.find(peer);
  if (seat == seats_.end()) return std::nullopt;
  const Room& room = rooms_.at(seat->second.room);
  Membership m;
  m.room = MembershipKey(seat->second.room);
  auto master = room.players.find(room.master);
  if (master != room.players.end()) m.masterUserId = master->second.info.userId;
  m.playerTtlMs = room.options.playerTtlMs;
  return m;
}

// Takes the key made by MembershipKey: "app\n1.0\nr1" has its newlines at 3 and 7 and gives "app",
// "1.0" and "r1". The result is an empty string if the key is malformed, the room is gone or it
// has no master.
std::string Rooms::MasterOf(const std::string& key) const {
  const size_t a = key.find('\n');
  const size_t b = key.find('\n', a + 1);
  if (a == std::string::npos || b == std::string::npos) return {};
  auto room = rooms_.find({key.substr(0, a), key.substr(a + 1, b - a - 1), key.substr(b + 1)});
  if (room == rooms_.end()) return {};
  auto master = room->second.players.find(room->second.master);
  return master == room->second.players.end() ? std::string() : master->second.info.userId;
}

// Does not call Expire: a seated peer is active, and a room with an active player is not ended, so
// at() finds it. A null actor means the caller does not need the number.
Rooms::Room* Rooms::RoomOf(PeerId peer, int32_t* actor) {
  auto seat = seats_.find(peer);
  if (seat == seats_.end()) return nullptr;
  if (actor) *actor = seat->second.actor;
  return &rooms_.at(seat->second.room);
}

bool Rooms::CountFailedJoin(const std::string& userId, bool failed) {
  int64_t now = now_();
  Failures& failures = failures_[userId];
  // The window starts at the first failure and does not slide. With a limit of 3 and failures at
  // 0, 10 and 20 seconds, joins are refused until second 60, when the count starts afresh.
  if (failures.count == 0 || now - failures.windowStart >= kFailureWindowMs) failures = Failures{now, 0};
  if (failed) ++failures.count;
  return failures.count < settings_.failedJoinsPerMinute;
}

// Counts connected players only; a room whose players are all inactive adds nothing.
Rooms::Counts Rooms::CountsOf(const std::string& appId) const {
  Counts counts;
  for (const auto& [key, room] : rooms_) {
    if (room.appId != appId || room.active == 0) continue;
    counts.playersInRooms += room.active;
    ++counts.rooms;
  }
  return counts;
}

void Rooms::Fail(PeerId peer, RoomOperation operation, RoomError error) {
  Send(peer, OperationFailed{operation, static_cast<int32_t>(error), RoomErrorText(error)});
}

void Rooms::ToActive(const Room& room, const RoomNotice& notice, bool reliable) {
  for (const auto& [actor, player] : room.players)
    if (player.peer != 0) Send(player.peer, notice, reliable);
}

// Only appends to the queue, so notices leave in the order of these calls; a change in the call
// order changes what clients see first.
void Rooms::Send(PeerId peer, RoomNotice notice, bool reliable) {
  outgoing_.push_back(RoomOutgoing{peer, reliable, std::move(notice)});
}

// Lists inactive players too, so a newcomer sees the seats they still hold. Callers change the
// room first, as this copies its present state.
RoomSnapshot Rooms::Snapshot(const Room& room, int32_t localActor) const {
  RoomSnapshot snapshot;
  snapshot.name = room.name;
  snapshot.options = room.options;
  for (const Listed& entry : room.expected) snapshot.expectedUsers.push_back(entry.userId);
  snapshot.masterActor = room.master;
  snapshot.localActor = localActor;
  for (const auto& [actor, player] : room.players) snapshot.players.push_back(player.info);
  return snapshot;
}

// An r followed by 12 hex digits, two per random byte: A7 becomes "a7". The byte must be unsigned,
// or the shift could give a negative index. A name still in rooms_ is drawn again, even if that
// room has run out but is not yet removed.
std::string Rooms::FreshName(const std::string& appId, const std::string& appVersion) {
  static const char kDigits[] = "0123456789abcdef";
  for (;;) {
    std::string name = "r";
    for (unsigned char c : engine::crypto::RandomBytes(6)) {
      name.push_back(kDigits[c >> 4]);
      name.push_back(kDigits[c & 15]);
    }
    if (!rooms_.count(RoomKey{appId, appVersion, name})) return name;
  }
}

}  // namespace relay::server
