#include "platform/relay/link_watch.h"

#include <gtest/gtest.h>

namespace relay {
namespace {

TEST(LinkWatchTest, TimeOutCausesOneMillisecondEitherSide) {
  constexpr int64_t kTimeout = 5000;
  // A client servicing every 16 ms while the relay says nothing.
  LinkWatch watch(kTimeout);
  watch.Start(0);
  int64_t now = 0;
  for (; now < kTimeout; now += 16) watch.Serviced(now);
  watch.Serviced(kTimeout);
  EXPECT_FALSE(watch.Silent(kTimeout));
  watch.Serviced(kTimeout + 1);
  EXPECT_TRUE(watch.Silent(kTimeout + 1));
  EXPECT_EQ(watch.LostCause(), DisconnectCause::ServerTimeout);

  // A client that stops servicing: a gap of exactly the time-out is still
  // the server's fault, one more millisecond is the client's.
  for (int64_t gap : {kTimeout, kTimeout + 1}) {
    LinkWatch paused(kTimeout);
    paused.Start(100);
    paused.Heard(100);
    paused.Serviced(100 + gap);
    EXPECT_EQ(paused.LostCause(), gap > kTimeout ? DisconnectCause::ClientTimeout : DisconnectCause::ServerTimeout)
        << gap;
    // The stall stays the cause through later, regular service calls until
    // the relay is heard again.
    paused.Serviced(100 + gap + 16);
    EXPECT_EQ(paused.LostCause(), gap > kTimeout ? DisconnectCause::ClientTimeout : DisconnectCause::ServerTimeout);
    paused.Heard(100 + gap + 16);
    EXPECT_EQ(paused.LostCause(), DisconnectCause::ServerTimeout);
  }
}

}  // namespace
}  // namespace relay
