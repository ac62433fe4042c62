// Observer interfaces of the party system. An observer implements any of
// them and registers once with PartySystem::AddCallbackTarget. Every notice
// does nothing unless overridden.
#pragma once

#include <string>
#include <vector>

namespace ts {

struct Party {
  std::string id;
  std::string leaderId;
  std::vector<std::string> memberIds;
};

class IPartyConnectionCallbacks {
 public:
  virtual ~IPartyConnectionCallbacks() = default;
  // The local user joined the party.
  virtual void OnJoinedParty(const Party& /*party*/) {}
  virtual void OnLeftParty() {}
};

class IPartyInviteCallbacks {
 public:
  virtual ~IPartyInviteCallbacks() = default;
  // An invitation to the user went out.
  virtual void OnInviteSent(const std::string& /*userId*/) {}
  virtual void OnInviteReceived(const std::string& /*fromUserId*/) {}
};

}  // namespace ts
