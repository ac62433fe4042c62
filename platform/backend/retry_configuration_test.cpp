/*
 * Checks which errors count as worth another attempt and how long the wait before it is. The
 * functions under test are called with plain values, so the cases need no server and no real
 * waiting. Waits must double from attempt to attempt yet stop at a ceiling.
 */
#include "platform/backend/retry_configuration.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

using engine::Error;
using engine::ErrorKind;

// Among server replies 503, 500 and 429 are retried, while 400, 401, 404 and 409 are not. An error
// built without a kind is not retried either.
TEST(RetryConfigurationTest, OnlyFailuresAnotherAttemptCanMendAreTriedAgain) {
  struct Case {
    Error error;
    bool retry;
  } cases[] = {
      {Error{"transport error: connection reset", ErrorKind::Transport}, true},
      {Error{"no complete reply within 15 s", ErrorKind::TimedOut}, true},
      {Error{"unavailable", ErrorKind::Server, 503, "UNAVAILABLE"}, true},
      {Error{"internal", ErrorKind::Server, 500, "INTERNAL"}, true},
      {Error{"slow down", ErrorKind::Server, 429, "RATE_LIMITED"}, true},
      {Error{"bad", ErrorKind::Server, 400, "BAD_REQUEST"}, false},
      {Error{"who", ErrorKind::Server, 401, "UNAUTHENTICATED"}, false},
      {Error{"none", ErrorKind::Server, 404, "NOT_FOUND"}, false},
      {Error{"taken", ErrorKind::Server, 409, "CONFLICT"}, false},
      {Error{"cancelled", ErrorKind::Cancelled}, false},
      {Error{"unreadable reply"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRetryable(c.error), c.retry) << c.error.message << " " << c.error.status;
  }
}

TEST(RetryConfigurationTest, TheWaitDoublesFromTheBase) {
  RetryConfiguration retry{.baseDelayMs = 250, .maxAttempts = 5};
  // Attempts count from 1, so the first wait is the base itself: 250 * 2^(4 - 1) gives the 2000 of
  // attempt 4.
  EXPECT_EQ(RetryDelayMs(retry, 1), 250);
  EXPECT_EQ(RetryDelayMs(retry, 2), 500);
  EXPECT_EQ(RetryDelayMs(retry, 3), 1000);
  EXPECT_EQ(RetryDelayMs(retry, 4), 2000);
  EXPECT_EQ(RetryDelayMs({.baseDelayMs = 0, .maxAttempts = 3}, 2), 0);
  // Far along, the wait stays below a day instead of overflowing.
  EXPECT_EQ(RetryDelayMs(retry, 1000), 24 * 3600 * 1000);
  // A base above the ceiling of 86,400,000 ms is cut at the first attempt, before any doubling.
  EXPECT_EQ(RetryDelayMs({.baseDelayMs = 2147483647, .maxAttempts = 2}, 1), 24 * 3600 * 1000);
}

}  // namespace
}  // namespace backend
