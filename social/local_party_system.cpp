/*
 * Updates the public party state first and raises the notice last, so observers already see the
 * new state when told.
 */
#include "social/local_party_system.h"

namespace ts {

void LocalPartySystem::Join(std::string partyId, std::string leader, std::vector<std::string> memberIds) {
  members = std::move(memberIds);
  leaderId = std::move(leader);
  ready = true;
  NotifyJoinedParty(Party{std::move(partyId), leaderId, members});
}

void LocalPartySystem::Leave() {
  members.clear();
  leaderId.clear();
  ready = false;
  NotifyLeftParty();
}

}  // namespace ts
