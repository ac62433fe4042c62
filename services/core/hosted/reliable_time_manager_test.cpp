/*
 * Drives the manager frame by frame against scripted fake services, so each case sets the reply,
 * its delay or its absence and then steps to the moment it wants to look at. The device's UTC
 * clock stands still at kDeviceNow while unscaled time advances, which makes the expected offsets
 * exact. The count of calls to "/time" shows when fetches start, and the manager's flags and the
 * recorded events show how they end. The periods at work are 300 s for a refresh and 5 s for a
 * retry, except where the last test shortens them.
 */
#include "services/core/hosted/reliable_time_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"
#include "platform/hosted/app.h"
#include "platform/hosted/fake_services.h"

namespace ts {
namespace {

using namespace std::chrono_literals;
using Clock = ReliableTimeManager::Clock;

// A whole second, so the seconds expected below differ from the device's only by the offset.
constexpr auto kDeviceNow = std::chrono::sys_days{std::chrono::year{2030} / 1 / 1} + 12h;

int64_t Ms(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// The manager on the manual clock, its time fetched from the fake services
// (which answer, fail, wait or never answer as the test scripts them).
class ReliableTimeTest : public engine::testing::EngineTest {
 protected:
  ReliableTimeTest() {
    engine::Time::SetUtcNow(kDeviceNow);
    hosted::Options options;
    options.baseUrl = "http://127.0.0.1:9";
    options.requestLimitSeconds = 10;
    // The app must exist before a manager wakes, because without one a request fails before it is
    // sent.
    hosted::App::Create(hosted::App::kDefaultName, options, fake.transport());
    // Sends the manager's requests to the fake and passes the limit on as the timeout, so a
    // request that is never answered ends after 10 s.
    ReliableTimeManager::UseWebGet([transport = fake.transport()](std::string url, double limit) {
      net::HttpRequest request;
      request.url = std::move(url);
      request.timeout = limit;
      return transport(std::move(request));
    });
    listener = ReliableTimeManager::OnReliabilityChanged().Add([this](bool reliable) { changes.push_back(reliable); });
  }
  // The event, the request function, the clock, the time scale and the app outlive a fixture, so
  // each is put back for the next test. The listener holds this fixture's pointer and must go with
  // it.
  ~ReliableTimeTest() override {
    ReliableTimeManager::OnReliabilityChanged().Remove(listener);
    ReliableTimeManager::UseWebGet({});
    engine::Time::SetUtcNow(std::nullopt);
    engine::Time::SetTimeScale(1);
    hosted::App::DestroyAll();
  }

  // The component wakes inside AddComponent, so its first request is already out when this
  // returns.
  ReliableTimeManager* Wake() {
    return engine::Object::Create("Reliable Time")->AddComponent<ReliableTimeManager>();
  }
  // Runs frames of `step` unscaled seconds for about `seconds`.
  void RunFor(double seconds, float step = 0.1f) {
    // The small slack keeps rounding in the summed steps from adding an extra frame: 0.2 s at 0.1
    // s a step is two frames.
    for (double t = 0; t < seconds - 1e-9; t += step) engine_.Step(step);
  }
  // Counts every call since the fixture was built, across managers, so tests that wake several
  // compare with an earlier count.
  std::size_t Requests() const { return fake.CallsTo("/time").size(); }
  void AnswerMs(int64_t ms) { fake.Answer("/time", 200, std::to_string(ms)); }

  hosted::testing::FakeServices fake;
  std::vector<bool> changes;
  engine::ListenerId listener = 0;
};

TEST_F(ReliableTimeTest, HalfTheRoundTripIsAddedToTheReply) {
  struct Case {
    int requestMs;
    int64_t addedMs;
  };
  // The half is an integer division: 401 ms adds 200 and 1 ms adds 0.
  for (Case c : {Case{400, 200}, Case{401, 200}, Case{1, 0}}) {
    SCOPED_TRACE(c.requestMs);
    const int64_t replyMs = Ms(kDeviceNow) + 5000;
    AnswerMs(replyMs);
    fake.Delay("/time", c.requestMs);
    ReliableTimeManager* manager = Wake();
    EXPECT_TRUE(manager->IsUpdating());
    for (int i = 0; i < c.requestMs; ++i) {  // one frame a millisecond
      // Checked before each step, so the flag may rise only on the last frame, when the whole
      // delay has passed.
      EXPECT_FALSE(manager->IsReliable());
      engine_.Step(0.001f);
    }
    ASSERT_TRUE(manager->IsReliable());
    EXPECT_FALSE(manager->IsUpdating());
    EXPECT_EQ(manager->LocalOffset(), std::chrono::milliseconds(5000 + c.addedMs));
    Clock::time_point now;
    EXPECT_TRUE(manager->GetTime(now));
    EXPECT_EQ(Ms(now), replyMs + c.addedMs);
    int64_t seconds = 0;
    EXPECT_TRUE(manager->GetTimestamp(seconds));
    // The offset is 5200 ms at most here, and its whole seconds are 5 in all three cases.
    EXPECT_EQ(seconds, ReliableTimeManager::ConvertDateTimeToEpochTimestamp(kDeviceNow) + 5);
    // The slot must be empty before the next case, or the next manager would take itself for a
    // duplicate and fetch nothing.
    engine::Destroy(manager);
    engine_.Step(0.001f);
    EXPECT_EQ(ReliableTimeManager::Instance(), nullptr);
  }
}

TEST_F(ReliableTimeTest, AFailedFetchIsRetriedEveryRetryPeriodOfUnscaledTime) {
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  // 1893499200000 is kDeviceNow in milliseconds, so the cases that use it fail only for the
  // trailing x or the status 500. 9223372036854775807 does fit 64 bits and is refused by the limit
  // on replies.
  const Case cases[] = {
      {"not a number", 200, "abc"},
      {"a number and more", 200, "1893499200000x"},
      {"an empty body", 200, ""},
      {"beyond the clock", 200, "9223372036854775807"},
      {"an HTTP error", 500, "1893499200000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake.Answer("/time", c.status, c.body);
    engine::Time::SetTimeScale(0);  // service screens cover the game
    ReliableTimeManager* manager = Wake();
    // Taken after waking, so the first fetch is already counted and only retries add to it.
    const std::size_t before = Requests();
    engine_.Step(0.1f);
    EXPECT_FALSE(manager->IsReliable());
    EXPECT_FALSE(manager->IsUpdating());
    EXPECT_TRUE(manager->NeedsToRetry());
    // With the frame above this reaches 4.9 s, just short of the retry; the next 0.2 s crosses 5
    // s.
    RunFor(4.8);
    EXPECT_EQ(Requests(), before) << "no retry before 5 s";
    RunFor(0.2);
    EXPECT_EQ(Requests(), before + 1) << "exactly one at 5 s";
    RunFor(4.8);
    EXPECT_EQ(Requests(), before + 1);
    // The loop's next wait starts after the retried fetch has ended, so the second retry can fall
    // a little after 10 s.
    RunFor(0.4);
    EXPECT_EQ(Requests(), before + 2) << "and more while it fails";

    AnswerMs(Ms(kDeviceNow) + 1000);
    // Longer than one retry period, so at least one retry meets the good reply.
    RunFor(5.5);
    EXPECT_TRUE(manager->IsReliable());
    EXPECT_FALSE(manager->NeedsToRetry());
    const std::size_t settled = Requests();
    // Four retry periods, yet far from the 300 s refresh, so any further request would be a stray
    // retry.
    RunFor(20);
    EXPECT_EQ(Requests(), settled) << "a success ends the retries";
    engine::Destroy(manager);
    engine_.Step(0.1f);
  }
  engine::Time::SetTimeScale(1);
}

TEST_F(ReliableTimeTest, TheRefreshComesEveryRefreshPeriodAndTheFlagChangesOnlyOnAChange) {
  AnswerMs(Ms(kDeviceNow) + 2000);
  ReliableTimeManager* manager = Wake();
  engine_.Step(0.1f);
  EXPECT_TRUE(manager->IsReliable());
  EXPECT_EQ(changes, std::vector<bool>{true});
  // Together with the first 0.1 s frame this stops at 299.6 s; the half second that follows
  // crosses the refresh.
  RunFor(299.5, 0.5f);
  EXPECT_EQ(Requests(), 1u);
  RunFor(0.5, 0.5f);
  EXPECT_EQ(Requests(), 2u);
  engine_.Step(0.1f);
  EXPECT_TRUE(manager->IsReliable());
  EXPECT_EQ(changes, std::vector<bool>{true}) << "two successes raise it once";

  // A failure, then a success: each a change.
  fake.Answer("/time", 503, "");
  // Spans the next refresh, which now fails and lowers the flag.
  RunFor(301, 0.5f);
  EXPECT_FALSE(manager->IsReliable());
  AnswerMs(Ms(kDeviceNow));
  // Only the retry loop can fetch this soon, so the recovery shows that a failed refresh arms it
  // as a failed first fetch does.
  RunFor(5.5, 0.5f);
  EXPECT_TRUE(manager->IsReliable());
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST_F(ReliableTimeTest, PauseAndResumeDistrustTheTimeAndAResumeFetchesAgain) {
  AnswerMs(Ms(kDeviceNow) + 61000);
  ReliableTimeManager* manager = Wake();
  engine_.Step(0.1f);
  ASSERT_TRUE(manager->IsReliable());
  const int64_t device = ReliableTimeManager::ConvertDateTimeToEpochTimestamp(kDeviceNow);

  engine_.RaisePause(true);
  EXPECT_FALSE(manager->IsReliable());
  int64_t seconds = 0;
  EXPECT_FALSE(manager->GetTimestamp(seconds));
  EXPECT_EQ(seconds, device) << "the device's time while untrusted";
  EXPECT_EQ(manager->GetTimeEpoch(), device);
  EXPECT_EQ(Requests(), 1u) << "a pause fetches nothing";

  fake.Delay("/time", 2000);
  engine_.RaisePause(false);
  EXPECT_EQ(Requests(), 2u) << "a resume fetches at once";
  EXPECT_TRUE(manager->IsUpdating());
  // The flag is already down, so this pause and resume raise no event, and the list at the end
  // holds a single false.
  engine_.RaisePause(true);
  engine_.RaisePause(false);
  EXPECT_EQ(Requests(), 2u) << "not while a fetch runs";
  RunFor(2.1);
  EXPECT_TRUE(manager->IsReliable());
  EXPECT_TRUE(manager->GetTimestamp(seconds));
  EXPECT_EQ(seconds, device + 62);  // 61 s and half the 2 s round trip
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST_F(ReliableTimeTest, ARequestThatNeverAnswersFailsAtItsLimitAndNoSecondOneStartsMeanwhile) {
  fake.Never("/time");
  ReliableTimeManager* manager = Wake();
  // Still inside the 10 s limit. The retry tick at 5 s does nothing, since no fetch has failed yet
  // and one is running.
  RunFor(9.8);
  EXPECT_TRUE(manager->IsUpdating());
  EXPECT_EQ(Requests(), 1u) << "the retry loop's 5 s passed with the request still out";
  RunFor(0.4);
  EXPECT_FALSE(manager->IsUpdating());
  EXPECT_TRUE(manager->NeedsToRetry());
  // Runs to about 15.5 s, past the retry loop's next tick after the failure.
  RunFor(5.3);
  EXPECT_EQ(Requests(), 2u) << "the retry follows";
  engine::Destroy(manager);
  engine_.Step(0.1f);

  // A request still out when the refresh comes: no second one.
  fake.Clear("/time");
  AnswerMs(Ms(kDeviceNow));
  manager = Wake();
  engine_.Step(0.1f);
  ASSERT_TRUE(manager->IsReliable());
  RunFor(294.9);
  fake.Never("/time");
  engine_.RaisePause(false);  // a resume: its fetch runs to 305 s
  EXPECT_EQ(Requests(), 4u);
  RunFor(6);
  EXPECT_EQ(Requests(), 4u) << "the refresh at 300 s found a fetch running";
  // At about 306 s the fetch has failed at its limit, and the flag, down since the resume, stays
  // down.
  RunFor(5);
  EXPECT_FALSE(manager->IsUpdating());
  EXPECT_FALSE(manager->IsReliable());
}

TEST_F(ReliableTimeTest, UnixSecondsRoundDown) {
  using std::chrono::sys_days;
  using std::chrono::year;
  struct Case {
    Clock::time_point time;
    int64_t seconds;
  };
  // Both -500 ms and -1 s give -1, since rounding goes down and not toward zero. One millisecond
  // before 2040 still belongs to the second before it.
  const Case cases[] = {
      {sys_days{year{2040} / 1 / 1}, 2208988800},
      {ReliableTimeManager::s_epoch, 0},
      {ReliableTimeManager::s_epoch + 999ms, 0},
      {ReliableTimeManager::s_epoch - 500ms, -1},
      {ReliableTimeManager::s_epoch - 1s, -1},
      {sys_days{year{2040} / 1 / 1} - 1ms, 2208988799},
  };
  for (const Case& c : cases) EXPECT_EQ(ReliableTimeManager::ConvertDateTimeToEpochTimestamp(c.time), c.seconds);
}

TEST_F(ReliableTimeTest, ASecondManagerDestroysItselfAndTheObjectStays) {
  AnswerMs(Ms(kDeviceNow));
  ReliableTimeManager* first = Wake();
  engine::Object* other = engine::Object::Create("Other");
  // Weak handles, because the second component is destroyed during the test and a raw pointer to
  // it would dangle.
  engine::Weak<engine::Object> otherAlive(other);
  engine::Weak<ReliableTimeManager> second(other->AddComponent<ReliableTimeManager>());
  EXPECT_EQ(ReliableTimeManager::Instance(), first);
  engine_.Step(0.1f);
  EXPECT_FALSE(second);
  EXPECT_TRUE(otherAlive);
  EXPECT_EQ(ReliableTimeManager::Instance(), first);
  EXPECT_EQ(Requests(), 1u) << "the second fetched nothing";
}

TEST_F(ReliableTimeTest, BothPeriodsAreSettings) {
  auto settings = engine::Resources::Load<ReliableTimeSettings>("Systems/ReliableTime");
  ASSERT_TRUE(settings.ok()) << settings.error().message;
  EXPECT_EQ(settings.value()->refreshSeconds, 300);
  EXPECT_EQ(settings.value()->retrySeconds, 5);

  // The manager copies the settings when it wakes, so the change has to come before Wake. It
  // reaches the manager because a later Load of the same name sees this object.
  settings.value()->refreshSeconds = 2;  // a process test's shorter periods
  settings.value()->retrySeconds = 0.5f;
  fake.Answer("/time", 500, "");
  ReliableTimeManager* manager = Wake();
  RunFor(0.6);
  EXPECT_EQ(Requests(), 2u);
  AnswerMs(Ms(kDeviceNow));
  RunFor(0.8);
  EXPECT_TRUE(manager->IsReliable());
  // By now there were three requests: the one on waking and retries near 0.5 s and 1 s. The
  // refresh at 2 s is the fourth, and the next is not due before 4 s.
  RunFor(2);
  EXPECT_EQ(Requests(), 4u);

  EXPECT_FALSE((ReliableTimeSettings{0, 5}.OnLoaded().ok()));
  EXPECT_FALSE((ReliableTimeSettings{300, -1}.OnLoaded().ok()));
}

}  // namespace
}  // namespace ts
