/*
 * Decides from the error alone whether a failed backend call is tried again, and works out the
 * wait before it.
 */
#include "platform/backend/retry_configuration.h"

#include <algorithm>
#include <cstdint>

namespace backend {

bool IsRetryable(const engine::Error& error) {
  switch (error.kind) {
    case engine::ErrorKind::Transport:
    case engine::ErrorKind::TimedOut:
      return true;
    case engine::ErrorKind::Server:
      return error.status >= 500 || error.status == 429;
    default:
      return false;
  }
}

int RetryDelayMs(const RetryConfiguration& retry, int failedAttempts) {
  constexpr std::int64_t kMaxMs = 24LL * 3600 * 1000;
  if (retry.baseDelayMs <= 0 || failedAttempts < 1) return 0;
  int doublings = std::min(failedAttempts - 1, 40);
  std::int64_t delay = std::min<std::int64_t>(retry.baseDelayMs, kMaxMs);
  // Stops once a day is reached, so delay stays under two days and cannot overflow. 200 ms after
  // three failures gives 800.
  for (int i = 0; i < doublings && delay < kMaxMs; ++i) delay *= 2;
  return static_cast<int>(std::min(delay, kMaxMs));
}

}  // namespace backend
