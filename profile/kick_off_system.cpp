/*
 * Works out when a kick-off window starts in the region's local time, whether one is running and
 * how long is left. Remote tuning fills kickOffs and kickOffDuration, OnConnectedToMaster chooses
 * a start from them for kickOffPeriod, and Update compares that start with the clock to set
 * IsRunning and the two spans behind the texts. A new schedule therefore reaches kickOffPeriod at
 * the next OnConnectedToMaster, while Update uses a new duration at once.
 */
#include "profile/kick_off_system.h"

#include <algorithm>

#include "client/turfstorm_client.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "services/core/instance.h"

namespace ts {

namespace {

using namespace std::chrono;

engine::Weak<KickOffSystem> instance;

struct RegionOffset {
  const char* region;
  int32_t hours;
};
// Whole hours added to UTC, the same all year round, with no daylight saving.
constexpr RegionOffset kRegionOffsets[] = {{"sa", -5}, {"us", -6}, {"eu", 1}, {"usw", -8},
                                           {"za", 2},  {"au", 11}, {"hk", 8}};

constexpr const char* kDayNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr int32_t kOtherDay = 2;  // a member with another name sets Tuesday

int32_t DayIndex(std::string_view name) {
  for (int32_t i = 0; i < 7; ++i)
    if (name == kDayNames[i]) return i;
  return kOtherDay;
}

// Gives 0 for Sunday to 6 for Saturday, the order of kDayNames and of the entries in kickOffs, so
// the result can index both.
int32_t WeekdayOf(KickOffSystem::RegionTime t) {
  return static_cast<int32_t>(weekday(floor<days>(t)).c_encoding());
}

KickOffSystem::RegionTime StartOn(local_days day, int32_t hour) {
  return KickOffSystem::RegionTime(day) + hours(hour);
}

std::string Count(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

KickOffSystem* KickOffSystem::Instance() { return FindInstance(instance); }

void KickOffSystem::Awake() {
  // A second instance marks itself and leaves before it can take over the pointer or be kept
  // across scenes.
  if (instance && instance.get() != this) {
    duplicate_ = true;
    engine::Destroy(this);
    return;
  }
  instance = engine::Weak<KickOffSystem>(this);
  engine::DontDestroyOnLoad(&object());
}

void KickOffSystem::Start() {
  // The entries come first, because building them after the subscription could wipe a schedule its
  // callback had just applied.
  BuildEntries();
  remote_.Start([this](const TurfstormRemoteConfig& remote) { ApplyRemoteSchedule(remote); });
}

void KickOffSystem::OnDestroy() { remote_.Stop(); }

void KickOffSystem::BuildEntries() {
  kickOffs.clear();
  for (int32_t day = 0; day < 7; ++day) kickOffs.push_back({day, false, 0});
}

// An unknown or empty region gets 0, which means plain UTC.
int32_t KickOffSystem::RegionOffsetHours(std::string_view region) {
  for (const RegionOffset& o : kRegionOffsets)
    if (region == o.region) return o.hours;
  return 0;
}

// The shift can change the weekday: Monday 22:00 UTC is Tuesday 09:00 in "au", at +11, and it is
// Tuesday's entry that then counts.
KickOffSystem::RegionTime KickOffSystem::ConvertToRegionTime(system_clock::time_point utc, std::string_view region) {
  return RegionTime(utc.time_since_epoch()) + hours(RegionOffsetHours(region));
}

KickOffSystem::RegionTime KickOffSystem::Now() const {
  std::string region;
  if (TurfstormClient* client = TurfstormClient::GetInstance())
    if (RelayClient* relay = client->QClient()) region = relay->Region();
  return ConvertToRegionTime(engine::Time::UtcNow(), region);
}

void KickOffSystem::ApplyRemoteSchedule(const TurfstormRemoteConfig& remote) {
  int32_t hoursLong = 0;
  // A negative duration is taken as 0.
  if (remote.TryGetRemoteVariable("kick_off_duration", hoursLong)) kickOffDuration = hours(std::max(hoursLong, 0));
  std::string json;
  if (remote.TryGetRemoteVariable("kick_off_config", json)) ApplyScheduleJson(json);
}

// Returns false, with the current schedule untouched, when the text doesn't parse or has no
// "kick_off_schedule" object. Otherwise the schedule is replaced and the result is true, even if
// single days were skipped.
bool KickOffSystem::ApplyScheduleJson(std::string_view text) {
  constexpr engine::JsonLimits kScheduleLimits{16 << 10};  // seven days of two members
  auto parsed = engine::ParseJson(text, kScheduleLimits);
  if (!parsed.ok() || !parsed.value().is_object()) return false;
  const engine::Json& root = parsed.value();
  auto schedule = root.find("kick_off_schedule");
  if (schedule == root.end() || !schedule->is_object()) return false;
  if (kickOffs.size() != 7) BuildEntries();
  // Done only after the checks above. Days that are absent or skipped below end up without a
  // kick-off instead of keeping their old entry.
  for (KickOffConfig& k : kickOffs) k = {k.dayOfWeek, false, 0};
  for (auto member = schedule->begin(); member != schedule->end(); ++member) {
    const engine::Json& day = *member;
    if (!day.is_object()) continue;
    auto enabled = day.find("enabled");
    auto hour = day.find("hour");
    if (enabled == day.end() || !enabled->is_boolean()) continue;
    if (hour == day.end() || !hour->is_number_integer()) continue;
    const int64_t h = hour->get<int64_t>();
    if (h < 0 || h > 23) {
      engine::Log::Warning("[KickOffSystem] The schedule's " + member.key() + " starts at hour " + std::to_string(h) +
                               ", outside 0 to 23; skipped",
                           this);
      continue;
    }
    KickOffConfig& k = kickOffs[static_cast<size_t>(DayIndex(member.key()))];
    k.hasKickOff = enabled->get<bool>();
    k.hourToStart = static_cast<int32_t>(h);
  }
  return true;
}

void KickOffSystem::OnConnectedToMaster() {
  if (kickOffs.size() != 7) BuildEntries();
  const RegionTime now = Now();
  const local_days date = floor<days>(now);
  const int32_t today = WeekdayOf(now);
  IsRunning = false;
  // The window test at connection uses the duration's hours within a day.
  const auto windowHours = hours(duration_cast<hours>(kickOffDuration).count() % 24);

  // A window that began yesterday and runs past midnight.
  const KickOffConfig& yesterday = kickOffs[static_cast<size_t>((today + 6) % 7)];
  // Adding 6 modulo 7 steps back one day, so Sunday's 0 gives 6, Saturday. With a start at 22 and
  // a duration of 4 hours, the window lasts until 02:00, and connecting at 01:30 still finds it
  // running.
  if (yesterday.hasKickOff) {
    const RegionTime start = StartOn(date - days(1), yesterday.hourToStart);
    if (start <= now && now <= start + windowHours) {
      kickOffPeriod = start;
      IsRunning = true;
      return;
    }
  }
  const KickOffConfig& current = kickOffs[static_cast<size_t>(today)];
  if (current.hasKickOff) {
    const RegionTime start = StartOn(date, current.hourToStart);
    // Stored before the window test, because a start later today is also the next one to count
    // down to.
    kickOffPeriod = start;
    if (start <= now && now <= start + windowHours) {
      IsRunning = true;
      return;
    }
    if (now < start) return;
  }
  // Reached when today has no kick-off or its window is over. Counting up to 7 includes the same
  // weekday next week: with only Monday enabled, a Monday evening after the window finds the next
  // Monday at 7 days ahead.
  for (int32_t ahead = 1; ahead <= 7; ++ahead) {
    const KickOffConfig& next = kickOffs[static_cast<size_t>((today + ahead) % 7)];
    if (!next.hasKickOff) continue;
    kickOffPeriod = StartOn(date + days(ahead), next.hourToStart);
    return;
  }
  // No day is enabled, so Update has nothing to count down to and goes to its idle branch.
  kickOffPeriod.reset();
}

void KickOffSystem::Update() {
  // Menus only: inside a match scene the values stay as the scene found them.
  if (engine::SceneManager::GetActiveScene().buildIndex > 2) return;
  if (!TurfstormClient::GetInstance()) {
    IsRunning = false;
    return;
  }
  // Only the idle branch at the end sets this delay, of about two seconds. During a countdown or a
  // running window the values are refreshed on each call.
  if (updateScheduler > 0) {
    updateScheduler -= engine::Time::deltaTime();
    return;
  }
  const RegionTime now = Now();
  // At most one of the two spans is set after each branch, so the countdown text and the event
  // text are not shown together.
  if (kickOffPeriod && now < *kickOffPeriod) {
    timeUntilKickoff = *kickOffPeriod - now;
    timeRemainingInEvent.reset();
    IsRunning = false;
    return;
  }
  if (kickOffPeriod && now <= *kickOffPeriod + kickOffDuration) {
    timeRemainingInEvent = std::max(Span{}, *kickOffPeriod + kickOffDuration - now);
    timeUntilKickoff.reset();
    IsRunning = true;
    return;
  }
  IsRunning = false;
  timeUntilKickoff.reset();
  timeRemainingInEvent.reset();
  updateScheduler = 2.0f - engine::Time::deltaTime();
}

// Names only the largest unit and rounds down: 1 day 23 hours gives "1 day", and 2 hours 59
// minutes gives "2 hours". Under a minute it reads "0 minute", as the singular here covers 0 as
// well as 1.
std::string KickOffSystem::GetKickOffText() const {
  if (!timeUntilKickoff) return std::string();
  const Span span = *timeUntilKickoff;
  const int64_t wholeDays = duration_cast<days>(span).count();
  const int64_t hoursPart = duration_cast<hours>(span).count() % 24;
  const int64_t minutesPart = duration_cast<minutes>(span).count() % 60;
  if (wholeDays > 0) return Count(wholeDays, "day", "days");
  if (hoursPart <= 0) return std::to_string(minutesPart) + (minutesPart <= 1 ? " minute" : " minutes");
  return Count(hoursPart, "hour", "hours");
}

std::string KickOffSystem::GetEventTimeLeftText() const {
  return timeRemainingInEvent ? std::string(kEventActiveText) : std::string();
}

}  // namespace ts
