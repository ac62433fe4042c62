/*
 * Remembers an overlong gap between service calls as a stall, so that a lost link is later blamed
 * on the client.
 */
#include "platform/relay/link_watch.h"

namespace relay {

void LinkWatch::Start(int64_t now) {
  lastHeard_ = now;
  lastService_ = now;
  stalled_ = false;
}

void LinkWatch::Serviced(int64_t now) {
  if (now - lastService_ > timeoutMs_) stalled_ = true;
  lastService_ = now;
}

DisconnectCause LinkWatch::LostCause() const {
  return stalled_ ? DisconnectCause::ClientTimeout : DisconnectCause::ServerTimeout;
}

}  // namespace relay
