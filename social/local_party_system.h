// LocalPartySystem: the in-memory stand-in for the party system. Tests set
// the members, the leader and readiness, raise the notices, and read what was
// sent to the party.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/json.h"
#include "social/party_system.h"

namespace ts {

class LocalPartySystem final : public PartySystem {
 public:
  std::string userId = "local-user";
  // Members present, the local user among them; empty without a party.
  std::vector<std::string> members;
  std::string leaderId;
  bool ready = false;
  // Each SendCustomUserData: the key and the value it held then (null when none).
  std::vector<std::pair<std::string, engine::Json>> sent;

  int GetPartyMemberCount() const override { return members.empty() ? 1 : static_cast<int>(members.size()); }
  bool IsInPartyAndReady() const override { return !members.empty() && ready; }
  void SendCustomUserData(const std::string& key) override {
    const engine::Json* value = customUserData.Get(key);
    sent.emplace_back(key, value ? *value : engine::Json(nullptr));
  }
  std::string GetUserID() const override { return userId; }
  bool IsPartyLeader(const std::string& id) const override { return !leaderId.empty() && id == leaderId; }

  // The local user joins a party led by `leader`.
  void Join(std::string partyId, std::string leader, std::vector<std::string> memberIds);
  void Leave();
  void InviteSent(const std::string& invitedUserId) { NotifyInviteSent(invitedUserId); }
};

}  // namespace ts
