// LinkWatch: the client's side of the disconnect time-out, which tells a
// silent relay from a client that stopped servicing. Times are a monotonic
// clock's milliseconds.
//
// A link is the server's fault (ServerTimeout) when nothing arrived for
// longer than the time-out while the client kept servicing; it is the
// client's (ClientTimeout) when the client had not serviced for that long
// since it last heard from the relay, before the link was found lost.
#pragma once

#include <cstdint>

#include "platform/relay/disconnect_cause.h"

namespace relay {

class LinkWatch {
 public:
  explicit LinkWatch(int64_t timeoutMs = 10'000) : timeoutMs_(timeoutMs) {}

  void Start(int64_t now);
  // At the start of every service call.
  void Serviced(int64_t now);
  // Whenever anything arrives from the relay.
  void Heard(int64_t now) {
    lastHeard_ = now;
    stalled_ = false;
  }

  // Nothing arrived for longer than the time-out.
  bool Silent(int64_t now) const { return now - lastHeard_ > timeoutMs_; }
  // The cause of a link found lost (or silent) in the current service call.
  DisconnectCause LostCause() const;
  int64_t timeoutMs() const { return timeoutMs_; }
  void SetTimeout(int64_t timeoutMs) { timeoutMs_ = timeoutMs; }

 private:
  int64_t timeoutMs_;
  int64_t lastHeard_ = 0;
  int64_t lastService_ = 0;
  bool stalled_ = false;  // a gap between service calls longer than the time-out
};

}  // namespace relay
