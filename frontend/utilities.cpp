/*
 * Asks the client's relay afresh on each call; a null client or relay gives false.
 */
#include "frontend/utilities.h"

#include "client/turfstorm_client.h"

namespace ts {

bool Utilities::IsPublicMatch() {
  TurfstormClient* client = TurfstormClient::GetInstance();
  RelayClient* relay = client ? client->QClient() : nullptr;
  return relay && relay->InRoom() && relay->RoomIsVisible();
}

}  // namespace ts
