// ReliableTimeManager: a UTC time that does not depend on the device clock.
// It asks the hosted time endpoint (the body is UTC milliseconds since 1970
// as decimal text), keeps the server's time minus the device's UTC clock,
// and from then on answers with the device clock corrected by it, with a
// flag that says whether the answer is trusted. It fetches when it wakes,
// again every refreshSeconds, and every retrySeconds while the last fetch
// failed (content/client/Systems/ReliableTime.json; both on unscaled time,
// so a time scale of 0 does not stop them), and distrusts itself when the
// application pauses or resumes, fetching again on resume. The round trip
// is halved and added to the reply. A request that never answers fails at
// WebGet's time limit (the hosted options' request limit), so one lost
// reply only arms the retry. Instance() is set when it wakes, never
// searched for; callers without one use the device clock as untrusted.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/result.h"
#include "platform/engine/task.h"
#include "platform/net/http_message.h"

namespace ts {

struct ReliableTimeSettings {
  float refreshSeconds = 300;
  float retrySeconds = 5;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("refreshSeconds", self.refreshSeconds);
    v("retrySeconds", self.retrySeconds);
  }
  engine::Result<void> OnLoaded() const;
};

class ReliableTimeManager final : public engine::Component {
 public:
  using Clock = std::chrono::system_clock;
  using ReliabilityChanged = engine::Event<bool>;
  // How a fetch is sent: hosted::WebGet unless a test sets another.
  using WebGetFunction = std::function<engine::Task<net::HttpResponse>(std::string url, double limitSeconds)>;

  // The Unix epoch.
  static constexpr Clock::time_point s_epoch{};

  static ReliableTimeManager* Instance();
  // Raised with the new value whenever the flag changes.
  static ReliabilityChanged& OnReliabilityChanged();
  // An empty function goes back to hosted::WebGet.
  static void UseWebGet(WebGetFunction get);

  // The device's UTC now, plus the offset when reliable; the result tells
  // whether it is.
  bool GetTime(Clock::time_point& time) const;
  // Unix seconds of the device's UTC now, plus the offset's whole seconds
  // (truncated toward zero) when reliable; the result tells whether it is.
  bool GetTimestamp(int64_t& seconds) const;
  // The seconds of GetTimestamp, whatever the flag.
  int64_t GetTimeEpoch() const;
  // Whole seconds from the epoch, rounded down (half a second before it is -1).
  static int64_t ConvertDateTimeToEpochTimestamp(Clock::time_point time);

  bool IsReliable() const { return m_isReliable; }
  bool IsUpdating() const { return m_isUpdating; }
  bool NeedsToRetry() const { return m_needsToRetry; }
  Clock::duration LocalOffset() const { return m_localOffset; }
  const ReliableTimeSettings& settings() const { return m_settings; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine UpdateNetworkTime();
  engine::Routine RefreshLoop();
  engine::Routine RetryLoop();
  void ChangeReliability(bool reliable);
  engine::Task<net::HttpResponse> Request() const;

  ReliableTimeSettings m_settings;
  Clock::duration m_localOffset{};
  bool m_isReliable = false;
  bool m_isUpdating = false;
  bool m_needsToRetry = false;
  bool m_duplicate = false;
};

}  // namespace ts
