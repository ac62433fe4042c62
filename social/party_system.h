// PartySystem: the party singleton as the rest of the game sees it:
// members, leader, readiness, the player's own member data, and observers.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "social/custom_party_data.h"
#include "social/party_callbacks.h"

namespace ts {

class PartySystem : public engine::Component {
 public:
  // May be none.
  static PartySystem* instance();

  // Users present in the current party; 1 without a party.
  virtual int GetPartyMemberCount() const = 0;
  // In a party, and neither joining nor leaving one.
  virtual bool IsInPartyAndReady() const = 0;
  // Sends that one entry of customUserData to the party.
  virtual void SendCustomUserData(const std::string& key) = 0;
  // The local user's game-backend user id.
  virtual std::string GetUserID() const = 0;
  // False when there is no leader.
  virtual bool IsPartyLeader(const std::string& userId) const = 0;

  // The player's own member data.
  CustomPartyData customUserData;

  // Files the observer under every observer interface it implements; a
  // second registration of the same object does nothing. Safe during a notice
  // (the new observer hears the next one).
  template <class T>
  void AddCallbackTarget(T* target) {
    AddTarget(dynamic_cast<void*>(target), dynamic_cast<IPartyConnectionCallbacks*>(target),
              dynamic_cast<IPartyInviteCallbacks*>(target));
  }
  // Takes the object out of every list it is in.
  template <class T>
  void RemoveCallbackTarget(T* target) {
    RemoveTarget(dynamic_cast<void*>(target));
  }

 protected:
  void Awake() override;

  // Notices, told to observers in registration order.
  void NotifyJoinedParty(const Party& party) { joinedParty_.Invoke(party); }
  void NotifyLeftParty() { leftParty_.Invoke(); }
  void NotifyInviteSent(const std::string& userId) { inviteSent_.Invoke(userId); }
  void NotifyInviteReceived(const std::string& fromUserId) { inviteReceived_.Invoke(fromUserId); }

 private:
  struct Target {
    void* object;
    std::vector<std::function<void()>> removers;  // one per list it is filed in
  };
  void AddTarget(void* object, IPartyConnectionCallbacks* connection, IPartyInviteCallbacks* invite);
  void RemoveTarget(void* object);

  engine::Event<const Party&> joinedParty_;
  engine::Event<> leftParty_;
  engine::Event<const std::string&> inviteSent_;
  engine::Event<const std::string&> inviteReceived_;
  std::vector<Target> targets_;
};

}  // namespace ts
