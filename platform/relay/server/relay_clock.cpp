/*
 * Builds the clock set from the standard steady and system clocks; a call reads the time afresh
 * and cuts it to whole units.
 */
#include "platform/relay/server/relay_clock.h"

#include <chrono>

namespace relay::server {

RelayClock SystemClock() {
  using namespace std::chrono;
  return {
      [] { return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count(); },
      [] { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); },
      [] { return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count(); },
  };
}

}  // namespace relay::server
