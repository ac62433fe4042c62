// The relay server's clocks, injected so that its logic runs on a manual
// clock in tests: a monotonic one for time-outs, the wall clock for ticket
// expiry, both in milliseconds; and the monotonic one in microseconds for the
// session's pace (unset: the millisecond one's).
#pragma once

#include <cstdint>
#include <functional>

namespace relay::server {

struct RelayClock {
  std::function<int64_t()> monotonicMs;
  std::function<int64_t()> unixMs;
  std::function<int64_t()> monotonicUs = {};
};

RelayClock SystemClock();

}  // namespace relay::server
