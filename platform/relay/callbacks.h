// The observers a relay client calls back, all inside its Service() call and
// in the order they were added. A target implements the observers it wants;
// Client::AddCallbackTarget files it under each of them.
#pragma once

#include <string>
#include <vector>

#include "platform/relay/disconnect_cause.h"

namespace relay {

class CallbackTarget {
 public:
  virtual ~CallbackTarget() = default;
};

class ConnectionCallbacks : public virtual CallbackTarget {
 public:
  virtual void OnConnectedToNameServer() {}
  virtual void OnRegionListReceived(const std::vector<std::string>& /*codes*/) {}
  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
  // A refused ticket: the relay's reason, before OnDisconnected.
  virtual void OnCustomAuthenticationFailed(const std::string& /*message*/) {}
};

}  // namespace relay
