// PartyRegistry: the parties of the realtime socket, in memory. A party has
// an id, an open flag, a maximum size (1 to 16), members in the order they
// joined (the leader among them) and, when it is not open, join requests.
// Members are sessions: a leave removes exactly that session, and one
// session may belong to several parties.
//
// Each call checks the caller's right, changes the state and puts the frames
// it sends, the caller's reply among them, into the outbox in the order
// the protocol gives (docs/backend-protocol.md). A refusal throws an
// ApiError and changes nothing. Not thread-safe: the realtime strand owns it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/server/socket_outbox.h"
#include "platform/backend/server/socket_presence.h"

namespace backend::server {

inline constexpr int kPartyMaxSize = 16;
inline constexpr std::size_t kPartyDataBytes = 4096;

class PartyRegistry {
 public:
  void Create(const Presence& caller, bool open, int maxSize, Outbox& out);
  void Join(const Presence& caller, const std::string& partyId, Outbox& out);
  void Leave(const Presence& caller, const std::string& partyId, Outbox& out);
  void Close(const Presence& caller, const std::string& partyId, Outbox& out);
  void Promote(const Presence& caller, const std::string& partyId, const Presence& member, Outbox& out);
  // A member is removed (and told with party_close); a request is dropped.
  void Remove(const Presence& caller, const std::string& partyId, const Presence& target, Outbox& out);
  void Accept(const Presence& caller, const std::string& partyId, const Presence& requester, Outbox& out);
  // `bytes` are the decoded payload; the sender is the caller's session.
  void Data(const Presence& caller, const std::string& partyId, std::int64_t opCode, const std::string& bytes,
            Outbox& out);
  // The session is gone: it leaves every party as a leave does, and its
  // requests are dropped.
  void Disconnect(const Presence& session, Outbox& out);

  // {"parties": [{party_id, open, max_size, leader, members, requests}],
  //  "memberships": {session_id: [party_id]}, "requests": {session_id: [party_id]}}
  nlohmann::json Snapshot() const;
  std::size_t size() const { return parties_.size(); }

 private:
  struct Party {
    std::string id;
    bool open = true;
    int maxSize = kPartyMaxSize;
    std::vector<Presence> members;  // in the order they joined
    std::vector<Presence> requests;
    std::string leaderSession;
  };

  Party& Find(const std::string& partyId);
  Party& FindAsMember(const Presence& caller, const std::string& partyId);
  Party& FindAsLeader(const Presence& caller, const std::string& partyId);
  // The party as `viewer` receives it.
  nlohmann::json PartyJson(const Party& party, const Presence& viewer) const;
  const Presence& Leader(const Party& party) const;
  std::vector<std::string> SessionsOf(const Party& party, const Presence* except = nullptr) const;
  void AddMember(Party& party, const Presence& joiner, Outbox& out);
  void RemoveMember(Party& party, const Presence& member, Outbox& out);
  void DropRequest(Party& party, const Presence& requester);
  void Delete(const std::string& partyId);

  std::map<std::string, Party> parties_;
  std::map<std::string, std::set<std::string>> memberships_;  // session id -> party ids
  std::map<std::string, std::set<std::string>> requests_;     // session id -> party ids
};

}  // namespace backend::server
