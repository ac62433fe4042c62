/*
 * Fetches the server's time over HTTP, stores it as an offset from the device clock and answers
 * time queries from that offset while it is trusted. Waking claims the instance slot, loads the
 * two periods and starts a refresh loop, a retry loop and a first fetch. The loops and a resume
 * share one fetch routine, and m_isUpdating keeps them from starting a second fetch over a running
 * one. A fetch ends either with a new offset and the flag raised, or with the flag lowered and
 * m_needsToRetry set for the retry loop to find. Queries do not wait for a fetch.
 */
#include "services/core/hosted/reliable_time_manager.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/hosted/app.h"
#include "platform/hosted/web_get.h"

namespace ts {

namespace {

engine::Weak<ReliableTimeManager> instance;

// A function-local static is built on first use, so the slot is ready whatever the order of static
// initialisation.
ReliableTimeManager::WebGetFunction& WebGetSlot() {
  static ReliableTimeManager::WebGetFunction get;
  return get;
}

// Replies beyond this are refused: the clock could not hold them once the
// round trip is added.
constexpr int64_t kLargestReplyMs =
    std::chrono::duration_cast<std::chrono::milliseconds>(ReliableTimeManager::Clock::duration::max()).count() / 4;

// The reply's milliseconds: one decimal integer, white space around it allowed.
std::optional<int64_t> ParseMilliseconds(std::string_view body) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!body.empty() && space(body.front())) body.remove_prefix(1);
  while (!body.empty() && space(body.back())) body.remove_suffix(1);
  int64_t value = 0;
  // from_chars skips no white space, hence the trimming above. "12 34" stops at the inner space,
  // so the end check refuses it.
  auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (body.empty() || error != std::errc() || end != body.data() + body.size()) return std::nullopt;
  if (value > kLargestReplyMs || value < -kLargestReplyMs) return std::nullopt;
  return value;
}

}  // namespace

engine::Result<void> ReliableTimeSettings::OnLoaded() const {
  // Written as a negated comparison so that NaN is refused too; a test for <= 0 would let it
  // through.
  if (!(refreshSeconds > 0) || !(retrySeconds > 0))
    return engine::Error{"\"refreshSeconds\" and \"retrySeconds\" must be above 0"};
  return {};
}

ReliableTimeManager* ReliableTimeManager::Instance() { return instance.get(); }

ReliableTimeManager::ReliabilityChanged& ReliableTimeManager::OnReliabilityChanged() {
  static ReliabilityChanged event;
  return event;
}

void ReliableTimeManager::UseWebGet(WebGetFunction get) { WebGetSlot() = std::move(get); }

void ReliableTimeManager::Awake() {
  if (instance && instance.get() != this) {
    // Tells OnDestroy to leave the slot alone. Returning here also means a duplicate starts no
    // coroutine and sends no request.
    m_duplicate = true;
    engine::Destroy(this);  // the object stays
    return;
  }
  instance = engine::Weak<ReliableTimeManager>(this);
  auto loaded = engine::Resources::Load<ReliableTimeSettings>("Systems/ReliableTime");
  if (loaded.ok()) {
    // A copy, so later changes to the loaded settings do not reach a manager already awake. If
    // loading fails, the member defaults stay.
    m_settings = *loaded.value();
  } else {
    engine::Log::Error("[ReliableTime] " + loaded.error().message + "; 300 s and 5 s stand in", this);
  }
  // Both loops wait a full period before they act, so the third coroutine is what fetches at once.
  StartCoroutine([this] { return RefreshLoop(); });
  StartCoroutine([this] { return RetryLoop(); });
  StartCoroutine([this] { return UpdateNetworkTime(); });
}

void ReliableTimeManager::OnDestroy() {
  if (!m_duplicate && instance.get() == this) instance = {};
}

void ReliableTimeManager::OnApplicationPause(bool paused) {
  // Runs for a pause and a resume alike. A fetch already under way is left to finish, and its
  // success raises the flag again.
  ChangeReliability(false);
  if (!paused && !m_isUpdating) StartCoroutine([this] { return UpdateNetworkTime(); });
}

engine::Task<net::HttpResponse> ReliableTimeManager::Request() const {
  auto app = hosted::App::Get();
  // Without an app the task is already complete with an error, so the caller handles it like any
  // failed request.
  if (!app.ok()) return engine::Task<net::HttpResponse>::FromResult(app.error());
  const hosted::Options& options = app.value()->options();
  const WebGetFunction& get = WebGetSlot();
  return get ? get(options.TimeUrl(), options.requestLimitSeconds)
             : hosted::WebGet(options.TimeUrl(), options.requestLimitSeconds);
}

engine::Routine ReliableTimeManager::UpdateNetworkTime() {
  const double started = engine::Time::realtimeSinceStartup();
  m_isUpdating = true;
  engine::Task<net::HttpResponse> request = Request();
  while (!request.IsCompleted()) co_await engine::NextFrame{};
  engine::Result<net::HttpResponse> reply = request.result();
  std::optional<int64_t> replyMs;
  // Any status from 200 to 299 counts; the body of an error reply is not read as a time.
  if (reply.ok() && reply->status / 100 == 2) replyMs = ParseMilliseconds(reply->body);
  if (!replyMs) {
    ChangeReliability(false);
    m_isUpdating = false;
    m_needsToRetry = true;
    co_return;
  }
  // The stopwatch counts whole milliseconds (read in microseconds first, so
  // a sum of float frame times does not lose one).
  const int64_t elapsedMs = std::llround((engine::Time::realtimeSinceStartup() - started) * 1e6) / 1000;
  const Clock::time_point server = s_epoch + std::chrono::milliseconds(*replyMs + elapsedMs / 2);
  m_isUpdating = false;
  m_needsToRetry = false;
  // Set before the flag is raised, so a listener that asks for the time gets the corrected one.
  m_localOffset = server - engine::Time::UtcNow();
  ChangeReliability(true);
}

engine::Routine ReliableTimeManager::RefreshLoop() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime{m_settings.refreshSeconds};
    // A period that ends during a fetch is skipped, not queued. Awaiting the fetch makes the next
    // wait begin only when it has ended.
    if (!m_isUpdating) co_await UpdateNetworkTime();
  }
}

engine::Routine ReliableTimeManager::RetryLoop() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime{m_settings.retrySeconds};
    // The wait does not restart at a failure: with 5 s periods, a fetch that fails 3 s into a wait
    // is retried 2 s later.
    if (m_needsToRetry && !m_isUpdating) co_await UpdateNetworkTime();
  }
}

void ReliableTimeManager::ChangeReliability(bool reliable) {
  const bool changed = reliable != m_isReliable;
  // Stored before the event, so listeners that call IsReliable see the new value.
  m_isReliable = reliable;
  if (changed) OnReliabilityChanged().Invoke(reliable);
}

bool ReliableTimeManager::GetTime(Clock::time_point& time) const {
  time = engine::Time::UtcNow();
  if (m_isReliable) time += m_localOffset;
  return m_isReliable;
}

bool ReliableTimeManager::GetTimestamp(int64_t& seconds) const {
  seconds = ConvertDateTimeToEpochTimestamp(engine::Time::UtcNow());
  // An offset of 5.2 s adds 5, and one of -0.5 s adds 0.
  if (m_isReliable) seconds += std::chrono::duration_cast<std::chrono::seconds>(m_localOffset).count();
  return m_isReliable;
}

int64_t ReliableTimeManager::GetTimeEpoch() const {
  int64_t seconds = 0;
  GetTimestamp(seconds);
  return seconds;
}

int64_t ReliableTimeManager::ConvertDateTimeToEpochTimestamp(Clock::time_point time) {
  // floor and not duration_cast, which would turn half a second before the epoch into 0.
  return std::chrono::floor<std::chrono::seconds>(time - s_epoch).count();
}

}  // namespace ts
