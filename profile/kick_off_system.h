// KickOffSystem: the weekly kick-off, when experience earned in matches is
// multiplied. On chosen weekdays, from a chosen hour, for a few hours, in
// the local time of the player's relay region (a fixed offset from UTC per
// region, no daylight saving). The schedule comes from remote tuning; the
// window is found each time the match client reaches the master server, and
// the menus' countdowns follow it frame by frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "profile/remote_tuning_subscription.h"

namespace ts {

class KickOffSystem : public engine::Component {
 public:
  // A date and time without a zone, in region time.
  using RegionTime = std::chrono::local_time<std::chrono::system_clock::duration>;
  using Span = std::chrono::system_clock::duration;

  // One weekday of the schedule.
  struct KickOffConfig {
    int32_t dayOfWeek = 0;  // Sunday 0 to Saturday 6
    bool hasKickOff = false;
    int32_t hourToStart = 0;  // 0 to 23
  };

  static constexpr const char* kEventActiveText = "Kick-Off! XP bonus active!";

  // The first instance; a later one removes itself.
  static KickOffSystem* Instance();

  // Index = weekday; built on the first frame.
  std::vector<KickOffConfig> kickOffs;
  Span kickOffDuration{};
  // The start of the current or next window; none before the first
  // connection, and when no weekday has a kick-off.
  std::optional<RegionTime> kickOffPeriod;
  bool IsRunning = false;
  // None once a window is running or over.
  std::optional<Span> timeUntilKickoff = Span{};
  // None unless a window is running.
  std::optional<Span> timeRemainingInEvent = Span{};
  float updateScheduler = 0;  // seconds until the next per-frame check

  // The match client reached the master server: finds the window.
  void OnConnectedToMaster();
  // Reads "kick_off_duration" (whole hours) and "kick_off_config" (the
  // weekly schedule as JSON).
  void ApplyRemoteSchedule(const TurfstormRemoteConfig& remote);
  // Applies a schedule text; false, with the entries unchanged, when it is
  // not JSON or has no "kick_off_schedule" object.
  bool ApplyScheduleJson(std::string_view json);

  static RegionTime ConvertToRegionTime(std::chrono::system_clock::time_point utc, std::string_view region);
  // Hours added to UTC in the region; 0 for a region not listed.
  static int32_t RegionOffsetHours(std::string_view region);

  // The countdown to the next window: "2 days", "1 hour", "5 minutes", ...;
  // empty when there is none.
  std::string GetKickOffText() const;
  // kEventActiveText while a window runs, else empty.
  std::string GetEventTimeLeftText() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  RegionTime Now() const;
  void BuildEntries();

  RemoteTuningSubscription remote_;
  bool duplicate_ = false;
};

}  // namespace ts
