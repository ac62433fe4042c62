/*
 * Holds the parties in one map and, beside it, two indexes from session id to party ids, one for
 * memberships and one for join requests. The public calls look the party up through Find,
 * FindAsMember or FindAsLeader, which throw before anything changes, and then go through
 * AddMember, RemoveMember, DropRequest and Delete, which keep the indexes in step with the
 * parties. Disconnect relies on that agreement to find what a session leaves behind. A party lives
 * only while it has members: the last one to go deletes it.
 */
#include "platform/backend/server/party_registry.h"

#include <algorithm>

#include "platform/backend/server/api_error.h"
#include "platform/backend/server/store.h"
#include "platform/engine/base64.h"

namespace backend::server {

namespace {

using nlohmann::json;

auto FindPresence(std::vector<Presence>& list, const Presence& who) {
  return std::find_if(list.begin(), list.end(), [&](const Presence& p) { return p.Same(who); });
}

bool Contains(const std::vector<Presence>& list, const Presence& who) {
  return std::any_of(list.begin(), list.end(), [&](const Presence& p) { return p.Same(who); });
}

}  // namespace

// The reference points into a std::map, so it holds while other parties come and go, and ends when
// Delete erases this one.
PartyRegistry::Party& PartyRegistry::Find(const std::string& partyId) {
  auto found = parties_.find(partyId);
  if (found == parties_.end()) throw NotFound("no party " + partyId);
  return found->second;
}

// An unknown party is reported as NotFound before membership is looked at.
PartyRegistry::Party& PartyRegistry::FindAsMember(const Presence& caller, const std::string& partyId) {
  Party& party = Find(partyId);
  if (!Contains(party.members, caller)) throw SocketRefusal("NOT_MEMBER", "this session is not a member of the party");
  return party;
}

PartyRegistry::Party& PartyRegistry::FindAsLeader(const Presence& caller, const std::string& partyId) {
  Party& party = FindAsMember(caller, partyId);
  if (party.leaderSession != caller.sessionId) throw SocketRefusal("NOT_LEADER", "only the party's leader may do this");
  return party;
}

const Presence& PartyRegistry::Leader(const Party& party) const {
  for (const Presence& member : party.members) {
    if (member.sessionId == party.leaderSession) return member;
  }
  // Needs a non-empty member list, which holds for every stored party: Create adds the creator
  // first, and RemoveMember deletes a party it has emptied.
  return party.members.front();
}

json PartyRegistry::PartyJson(const Party& party, const Presence& viewer) const {
  json members = json::array();
  for (const Presence& member : party.members) members.push_back(ToJson(member));
  return {{"party_id", party.id},       {"open", party.open},           {"max_size", party.maxSize},
          {"self", ToJson(viewer)},     {"leader", ToJson(Leader(party))}, {"presences", members}};
}

// Returns copies of the ids, so a list taken before a change to the members still names the
// sessions from before it.
std::vector<std::string> PartyRegistry::SessionsOf(const Party& party, const Presence* except) const {
  std::vector<std::string> sessions;
  for (const Presence& member : party.members) {
    if (!except || !member.Same(*except)) sessions.push_back(member.sessionId);
  }
  return sessions;
}

void PartyRegistry::Create(const Presence& caller, bool open, int maxSize, Outbox& out) {
  if (maxSize < 1 || maxSize > kPartyMaxSize) throw BadRequest("\"max_size\" must be 1 to 16");
  Party party;
  party.id = NewUuid();
  party.open = open;
  party.maxSize = maxSize;
  party.members.push_back(caller);
  party.leaderSession = caller.sessionId;
  memberships_[caller.sessionId].insert(party.id);
  // The creator applies the reply; no party event follows it.
  out.Reply({{"party", PartyJson(party, caller)}});
  // The reply above must be built before the move empties `party`. The key is copied from party.id
  // before the value is moved, because a pair builds its first member first.
  parties_.emplace(party.id, std::move(party));
}

// Does not look at maxSize; Join and Accept do so before they call. With A and B in the party and
// C joining, C gets the whole party with all three members, while A and B get only a
// party_presence that names C.
void PartyRegistry::AddMember(Party& party, const Presence& joiner, Outbox& out) {
  // Taken before the joiner is added, so that it gets no presence event about itself.
  std::vector<std::string> others = SessionsOf(party);
  party.members.push_back(joiner);
  memberships_[joiner.sessionId].insert(party.id);
  out.Event(joiner.sessionId, {{"event", "party"}, {"party", PartyJson(party, joiner)}});
  out.EventToAll(others, {{"event", "party_presence"},
                          {"party_id", party.id},
                          {"joins", json::array({ToJson(joiner)})},
                          {"leaves", json::array()}});
}

void PartyRegistry::Join(const Presence& caller, const std::string& partyId, Outbox& out) {
  Party& party = Find(partyId);
  // A second join by a member gets a plain reply: no event goes out, and the member is not listed
  // twice.
  if (Contains(party.members, caller)) return out.Reply();
  if (!party.open) {
    // A request of this session replaces its earlier one.
    auto earlier = FindPresence(party.requests, caller);
    // In the replacing case requests_ already holds this party id, so only the stored presence
    // changes. Size is not checked for a request; Accept checks it when the place is really taken.
    if (earlier != party.requests.end()) {
      *earlier = caller;
    } else {
      party.requests.push_back(caller);
      requests_[caller.sessionId].insert(party.id);
    }
    out.Reply();
    out.Event(party.leaderSession,
              {{"event", "party_join_request"}, {"party_id", party.id}, {"presences", json::array({ToJson(caller)})}});
    return;
  }
  if (static_cast<int>(party.members.size()) >= party.maxSize) throw SocketRefusal("FULL", "the party is full");
  out.Reply();
  AddMember(party, caller, out);
}

// `member` must be in the party and must not refer into party.members, because the erase would
// shift or destroy it while it is still needed below. Callers pass the caller's own presence or a
// copy.
void PartyRegistry::RemoveMember(Party& party, const Presence& member, Outbox& out) {
  party.members.erase(FindPresence(party.members, member));
  auto& mine = memberships_[member.sessionId];
  mine.erase(party.id);
  if (mine.empty()) memberships_.erase(member.sessionId);
  // Delete destroys the object behind `party`, so nothing may touch it after this, here or in the
  // caller. Leave only sends its reply afterwards.
  if (party.members.empty()) return Delete(party.id);
  out.EventToAll(SessionsOf(party), {{"event", "party_presence"},
                                     {"party_id", party.id},
                                     {"joins", json::array()},
                                     {"leaves", json::array({ToJson(member)})}});
  // Members stay in join order: if A leads A, B and C and leaves, B leads. The others hear of the
  // leave first and of the new leader second.
  if (party.leaderSession == member.sessionId) {
    // The earliest-joined member left leads.
    party.leaderSession = party.members.front().sessionId;
    out.EventToAll(SessionsOf(party),
                   {{"event", "party_leader"}, {"party_id", party.id}, {"presence", ToJson(party.members.front())}});
  }
}

void PartyRegistry::Leave(const Presence& caller, const std::string& partyId, Outbox& out) {
  Party& party = FindAsMember(caller, partyId);
  RemoveMember(party, caller, out);
  out.Reply();
}

void PartyRegistry::Close(const Presence& caller, const std::string& partyId, Outbox& out) {
  Party& party = FindAsLeader(caller, partyId);
  // Sent while the members are still listed; the leader gets this event too, ahead of its reply.
  out.EventToAll(SessionsOf(party), {{"event", "party_close"}, {"party_id", party.id}});
  for (const Presence& member : party.members) {
    auto& mine = memberships_[member.sessionId];
    mine.erase(party.id);
    if (mine.empty()) memberships_.erase(member.sessionId);
  }
  party.members.clear();
  // Delete also clears the requests still waiting; those sessions get no frame.
  Delete(partyId);
  out.Reply();
}

void PartyRegistry::Promote(const Presence& caller, const std::string& partyId, const Presence& member, Outbox& out) {
  Party& party = FindAsLeader(caller, partyId);
  // The stored presence is used from here on, so the event carries what the registry holds and not
  // what the request said.
  auto found = FindPresence(party.members, member);
  if (found == party.members.end()) throw NotFound("this presence is not a member of the party");
  party.leaderSession = found->sessionId;
  out.EventToAll(SessionsOf(party), {{"event", "party_leader"}, {"party_id", party.id}, {"presence", ToJson(*found)}});
  out.Reply();
}

void PartyRegistry::Remove(const Presence& caller, const std::string& partyId, const Presence& target, Outbox& out) {
  Party& party = FindAsLeader(caller, partyId);
  if (target.Same(caller)) throw BadRequest("the leader leaves its party with party_leave");
  auto member = FindPresence(party.members, target);
  if (member != party.members.end()) {
    // A copy, since RemoveMember erases the element. The caller is still a member, so the party
    // cannot become empty here and `party` stays valid.
    Presence removed = *member;
    RemoveMember(party, removed, out);
    // The removed session is no longer in the list RemoveMember sends to, so it is told
    // separately.
    out.Event(removed.sessionId, {{"event", "party_close"}, {"party_id", partyId}});
    return out.Reply();
  }
  if (!Contains(party.requests, target)) throw NotFound("this presence is neither a member nor a request");
  DropRequest(party, target);
  out.Reply();
}

void PartyRegistry::Accept(const Presence& caller, const std::string& partyId, const Presence& requester,
                           Outbox& out) {
  Party& party = FindAsLeader(caller, partyId);
  auto request = FindPresence(party.requests, requester);
  if (request == party.requests.end()) throw NotFound("this presence has not asked to join");
  // Checked before the request is dropped: a refusal for a full party leaves the request waiting,
  // to be accepted once a place is free.
  if (static_cast<int>(party.members.size()) >= party.maxSize) throw SocketRefusal("FULL", "the party is full");
  // Copied because DropRequest erases the element `request` points to.
  Presence joiner = *request;
  DropRequest(party, joiner);
  out.Reply();
  AddMember(party, joiner, out);
}

void PartyRegistry::Data(const Presence& caller, const std::string& partyId, std::int64_t opCode,
                         const std::string& bytes, Outbox& out) {
  // Size comes first, so oversized data is TOO_LARGE even when the party does not exist.
  if (bytes.size() > kPartyDataBytes) throw SocketRefusal("TOO_LARGE", "party data holds at most 4096 bytes");
  Party& party = FindAsMember(caller, partyId);
  // The sender is the session that sent it, never a member of the request.
  out.EventToAll(SessionsOf(party, &caller), {{"event", "party_data"},
                                              {"party_id", party.id},
                                              {"presence", ToJson(caller)},
                                              {"op_code", std::to_string(opCode)},
                                              {"data", engine::Base64::Encode(bytes)}});
  out.Reply();
}

// The request must exist, and `requester` must not refer into party.requests, as it is read again
// after the erase.
void PartyRegistry::DropRequest(Party& party, const Presence& requester) {
  party.requests.erase(FindPresence(party.requests, requester));
  auto& mine = requests_[requester.sessionId];
  mine.erase(party.id);
  if (mine.empty()) requests_.erase(requester.sessionId);
}

// Clears the index of requests only. The members' entries in memberships_ must be gone already, as
// RemoveMember and Close see to.
void PartyRegistry::Delete(const std::string& partyId) {
  auto found = parties_.find(partyId);
  if (found == parties_.end()) return;
  for (const Presence& requester : found->second.requests) {
    auto& mine = requests_[requester.sessionId];
    mine.erase(partyId);
    if (mine.empty()) requests_.erase(requester.sessionId);
  }
  // Goes last because `partyId` may be the party's own id, as it is when RemoveMember calls.
  parties_.erase(found);
}

void PartyRegistry::Disconnect(const Presence& session, Outbox& out) {
  if (auto requested = requests_.find(session.sessionId); requested != requests_.end()) {
    // Requests go first, because a session without memberships returns early below. The loop runs
    // over a copy of the set: DropRequest erases from the original and removes it when empty.
    for (const std::string& id : std::set<std::string>(requested->second)) DropRequest(parties_.at(id), session);
  }
  auto joined = memberships_.find(session.sessionId);
  if (joined == memberships_.end()) return;
  for (const std::string& id : std::set<std::string>(joined->second)) {
    Party& party = parties_.at(id);
    auto member = FindPresence(party.members, session);
    // RemoveMember gets a copy of the presence because it erases the element itself.
    if (member != party.members.end()) RemoveMember(party, Presence(*member), out);
  }
}

json PartyRegistry::Snapshot() const {
  json parties = json::array();
  for (const auto& [id, party] : parties_) {
    json members = json::array(), requests = json::array();
    for (const Presence& member : party.members) members.push_back(ToJson(member));
    for (const Presence& request : party.requests) requests.push_back(ToJson(request));
    parties.push_back({{"party_id", id},
                       {"open", party.open},
                       {"max_size", party.maxSize},
                       {"leader", ToJson(Leader(party))},
                       {"members", members},
                       {"requests", requests}});
  }
  json memberships = json::object(), requests = json::object();
  for (const auto& [session, ids] : memberships_) memberships[session] = ids;
  for (const auto& [session, ids] : requests_) requests[session] = ids;
  return {{"parties", parties}, {"memberships", memberships}, {"requests", requests}};
}

}  // namespace backend::server
