// RetryConfiguration: how often one backend call is tried. Only failures
// that another attempt can mend are tried again: no reply (a transport
// failure or the request limit) and a server that says it is busy or broken
// (5xx, 429). A refusal (4xx) is final. `maxAttempts` counts every attempt,
// the first included; the wait before attempt n + 1 is baseDelayMs x 2^(n-1).
#pragma once

#include "platform/engine/result.h"

namespace backend {

struct RetryConfiguration {
  int baseDelayMs = 0;
  int maxAttempts = 1;
};

bool IsRetryable(const engine::Error& error);

// The wait in milliseconds after `failedAttempts` (1, 2, ...) attempts
// failed: base, 2 x base, 4 x base, ... held below a day.
int RetryDelayMs(const RetryConfiguration& retry, int failedAttempts);

}  // namespace backend
