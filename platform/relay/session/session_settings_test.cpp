/*
 * Checks the authored asset as it comes out of the loader, after clamping: predictionWindow is
 * expected at its upper bound, so an authored 40 would read as 32 too.
 */
#include "platform/relay/session/session_settings.h"

#include <gtest/gtest.h>

namespace relay {
namespace {

TEST(SessionSettings, TheAuthoredCopyHoldsTheSessionsValues) {
  auto settings = LoadSessionSettings();
  ASSERT_TRUE(settings.ok()) << settings.error().message;
  EXPECT_EQ(settings->inputDelay, 0);
  EXPECT_EQ(settings->predictionWindow, 32);
  EXPECT_EQ(settings->targetMargin, 2);
  EXPECT_EQ(settings->checksumInterval, 60);
  EXPECT_EQ(settings->snapshotTimeoutMs, 10'000);
  EXPECT_EQ(settings->startTimeoutMs, 15'000);
  EXPECT_EQ(settings->masterOnlyCommands, (std::vector<int32_t>{10, 11}));
}

}  // namespace
}  // namespace relay
