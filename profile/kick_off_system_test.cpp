#include "profile/kick_off_system.h"

#include <gtest/gtest.h>

#include <chrono>

#include "client/local_turfstorm_client.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"
#include "profile/turfstorm_remote_config.h"

namespace ts {
namespace {

using namespace std::chrono;
using RegionTime = KickOffSystem::RegionTime;

// 2026-01-05 is a Monday.
constexpr sys_days kMonday = sys_days{2026y / 1 / 5};
constexpr local_days kLocalMonday = local_days{2026y / 1 / 5};

class KickOffTest : public engine::testing::EngineTest {
 protected:
  KickOffTest() {
    engine::Object* o = engine::Object::Create("Systems");
    client = o->AddComponent<LocalTurfstormClient>();
    client->room.region = "eu";
    o->AddComponent<TurfstormRemoteConfig>();  // the default schedule and 4 hours
    kickOff = o->AddComponent<KickOffSystem>();
    engine_.Step(0.01f);
  }
  ~KickOffTest() override { engine::Time::SetUtcNow(std::nullopt); }

  // Connects at the UTC moment and runs the menu's per-frame check.
  void ConnectAt(sys_time<system_clock::duration> utc) {
    engine::Time::SetUtcNow(utc);
    kickOff->OnConnectedToMaster();
    kickOff->updateScheduler = 0;
    engine_.Step(0.01f);
  }
  RegionTime Period() const { return kickOff->kickOffPeriod.value_or(RegionTime::min()); }

  LocalTurfstormClient* client = nullptr;
  KickOffSystem* kickOff = nullptr;
};

TEST_F(KickOffTest, TheWeeklyWindowsInRegionTime) {
  ConnectAt(kMonday + 16h + 59min);  // 17:59 in "eu"
  EXPECT_FALSE(kickOff->IsRunning);
  EXPECT_EQ(Period(), kLocalMonday + 18h);
  EXPECT_EQ(kickOff->GetKickOffText(), "1 minute");
  EXPECT_EQ(kickOff->GetEventTimeLeftText(), "");

  ConnectAt(kMonday + 17h);
  EXPECT_TRUE(kickOff->IsRunning);
  EXPECT_EQ(kickOff->timeRemainingInEvent, std::optional<KickOffSystem::Span>(4h));
  EXPECT_EQ(kickOff->GetEventTimeLeftText(), KickOffSystem::kEventActiveText);
  EXPECT_EQ(kickOff->GetKickOffText(), "");

  ConnectAt(kMonday + 21h);  // 22:00:00 region time: still running
  EXPECT_TRUE(kickOff->IsRunning);
  ConnectAt(kMonday + 21h + 1s);
  EXPECT_FALSE(kickOff->IsRunning);
  EXPECT_EQ(Period(), kLocalMonday + days(2) + 18h);  // Wednesday 18:00
  EXPECT_EQ(kickOff->GetKickOffText(), "1 day");

  client->room.region = "mars";  // not listed: UTC
  ConnectAt(kMonday + 18h + 30min);
  EXPECT_TRUE(kickOff->IsRunning);
  EXPECT_EQ(KickOffSystem::ConvertToRegionTime(kMonday + 1h, "au"), kLocalMonday + 12h);
  EXPECT_EQ(KickOffSystem::ConvertToRegionTime(kMonday + 1h, "usw"), kLocalMonday - 7h);
}

TEST_F(KickOffTest, ScheduleMembers) {
  const auto saturdayOnly =
      R"({"kick_off_schedule":{"sat":{"enabled":true,"hour":22},"mon":{"enabled":false,"hour":null}}})";
  ASSERT_TRUE(kickOff->ApplyScheduleJson(saturdayOnly));
  ConnectAt(kMonday + days(5) + 23h + 30min);  // Sunday 00:30 region time: Saturday 22:00 to 02:00
  EXPECT_TRUE(kickOff->IsRunning) << "a window from yesterday that still runs";
  EXPECT_EQ(Period(), kLocalMonday + days(5) + 22h);
  ConnectAt(kMonday + days(6) + 1h);  // Sunday 02:00: the window's last moment
  EXPECT_TRUE(kickOff->IsRunning);
  ConnectAt(kMonday + days(6) + 2h);  // Sunday 03:00: over; the next is a week after Saturday
  EXPECT_FALSE(kickOff->IsRunning);
  EXPECT_EQ(Period(), kLocalMonday + days(12) + 22h);
  ConnectAt(kMonday + days(5) + 23h);  // Saturday after its window started, same day
  EXPECT_TRUE(kickOff->IsRunning);
  ASSERT_TRUE(kickOff->ApplyScheduleJson(R"({"kick_off_schedule":{"sat":{"enabled":true,"hour":19}}})"));
  ConnectAt(kMonday + days(12) + 22h + 30min);  // Saturday 23:30, after 19:00 to 23:00: a week later
  EXPECT_FALSE(kickOff->IsRunning);
  EXPECT_EQ(Period(), kLocalMonday + days(19) + 19h);

  ASSERT_TRUE(kickOff->ApplyScheduleJson(R"({"kick_off_schedule":{"someday":{"enabled":true,"hour":12},)"
                                         R"("fri":{"enabled":true,"hour":24},"thu":{"enabled":"yes","hour":9},)"
                                         R"("wed":{"enabled":true,"hour":7.5},"mon":{"enabled":true,"hour":-1}}})"));
  EXPECT_TRUE(kickOff->kickOffs[2].hasKickOff);  // another name sets Tuesday
  EXPECT_EQ(kickOff->kickOffs[2].hourToStart, 12);
  for (int day : {1, 3, 4, 5}) EXPECT_FALSE(kickOff->kickOffs[static_cast<size_t>(day)].hasKickOff) << day;

  EXPECT_FALSE(kickOff->ApplyScheduleJson("not json"));
  EXPECT_FALSE(kickOff->ApplyScheduleJson(R"({"schedule":{}})"));
  EXPECT_TRUE(kickOff->kickOffs[2].hasKickOff);  // unchanged

  ASSERT_TRUE(kickOff->ApplyScheduleJson(R"({"kick_off_schedule":{}})"));  // no weekday at all
  ConnectAt(kMonday + 12h);
  EXPECT_FALSE(kickOff->kickOffPeriod.has_value());
  EXPECT_FALSE(kickOff->IsRunning);
  EXPECT_EQ(kickOff->GetKickOffText(), "");
}

TEST_F(KickOffTest, ADurationBeyondADayCountsItsHoursWithinADayAtConnection) {
  kickOff->kickOffDuration = 26h;
  ConnectAt(kMonday + 19h + 30min);  // Monday 20:30 region time: past 18:00 + 2 hours
  EXPECT_FALSE(kickOff->IsRunning);
  kickOff->kickOffPeriod = kLocalMonday + 18h;
  kickOff->updateScheduler = 0;
  engine_.Step(0.01f);  // the per-frame check uses all 26 hours
  EXPECT_TRUE(kickOff->IsRunning);
}

TEST(KickOffText, TheCountdownsWholestUnit) {
  KickOffSystem k;
  struct Case {
    KickOffSystem::Span span;
    const char* text;
  };
  const Case cases[] = {{days(2) + 3h, "2 days"}, {days(1), "1 day"},   {1h + 59min, "1 hour"},
                        {3h + 5min, "3 hours"},  {30s, "0 minute"},    {1min + 59s, "1 minute"},
                        {5min, "5 minutes"}};
  for (const Case& c : cases) {
    k.timeUntilKickoff = c.span;
    EXPECT_EQ(k.GetKickOffText(), c.text);
  }
}

}  // namespace
}  // namespace ts
