// FirebaseAnalyticsManager: the analytics pipeline that sends through the
// hosted services (the analytics service, and the crash reports' custom
// keys). Before every event it sets the fixed user properties (is_dev,
// version_sdk, vendor_id, viridi_id, and added_friends when there is a
// friend list). Until the facade raises OnFirebaseInitialize it holds events
// back in emission order and caches user properties (a later value replaces
// an earlier one); then it sends the held events, oldest first, and after
// them the cached properties, and from then on sends everything at once.
// One per run: a second copy destroys its object; kept across scene loads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/event.h"
#include "services/core/hosted/analytics_parameters.h"
#include "services/core/analytics_pipeline.h"

namespace ts {

class FirebaseAnalyticsManager final : public AnalyticsPipeline {
 public:
  enum class State { Uninitialised = 0, Initialised = 1, Error = 2 };
  static constexpr std::size_t MaxStringParameterLength = Analytics::kMaxStringParameterLength;

  // The singleton; else the first found in the loaded scenes; else a new
  // object "Analytics Manager" with this component, kept across scene loads.
  static FirebaseAnalyticsManager* Instance();

  void Emit(Analytics::Event event) override;
  template <Analytics::Record R>
  void EmitEvent(const R& record) {
    Emit(Analytics::ToEvent(record));
  }
  // Up is OnFirebaseInitialize; down holds events back again.
  void SetServicesUp(bool up) override;
  bool IsUp() const override { return m_state == State::Initialised; }
  State state() const { return m_state; }

  void SetUserProperty(const std::string& name, const std::string& value);
  // The value still waiting in the cache; none for an empty name, a name
  // not cached, and for every name once the cache was sent.
  std::optional<std::string> GetCachedUserProperty(const std::string& name) const;
  void SetFirebaseUserID(const std::string& id);
  const std::string& GetCurrentScreen() const { return m_currentScreen; }
  // The interface object the event system has selected; none while the
  // interface has no event system.
  std::optional<std::string> GetEventCurrentSelectedObjectName() const { return std::nullopt; }
  // The facade's OnFirebaseInitialize.
  void OnFirebaseInitialize();

  std::size_t queuedEvents() const { return m_queuedEvents.size(); }
  // The hosted app it sends through ("Secondary" unless a test names another).
  void UseApp(std::string name) { appName_ = std::move(name); }

  // Reported by button-interaction analytics; nothing here assigns it, a
  // scene may author it.
  std::string m_currentScreen;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  using UserProperties = std::vector<std::pair<std::string, std::string>>;

  void FlushCachedData();
  void SetUserPropertiesInternal(const UserProperties& properties);
  void SetAllUserProperties();
  void Send(const Analytics::Event& event);

  State m_state = State::Uninitialised;
  std::vector<Analytics::Event> m_queuedEvents;
  // In the order first set, so they go out as they were set.
  UserProperties m_cachedUserProperties;
  std::string appName_ = "Secondary";
  bool duplicate_ = false;
  bool reportedNoApp_ = false;
  engine::ListenerId initializeListener_ = 0;
};

}  // namespace ts
