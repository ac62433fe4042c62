#include "platform/relay/link_watch.h"

namespace relay {

void LinkWatch::Start(int64_t now) {
  lastHeard_ = now;
  lastService_ = now;
  serviceGap_ = 0;
}

void LinkWatch::Serviced(int64_t now) {
  serviceGap_ = now - lastService_;
  lastService_ = now;
}

DisconnectCause LinkWatch::LostCause() const {
  return serviceGap_ > timeoutMs_ ? DisconnectCause::ClientTimeout : DisconnectCause::ServerTimeout;
}

}  // namespace relay
