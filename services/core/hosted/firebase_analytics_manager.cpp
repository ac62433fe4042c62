/*
 * Sends events and user properties to the hosted app, or holds them until the services are up.
 * Emit refreshes the fixed properties first, then drops, queues or sends the event by m_state;
 * SetUserProperty makes the same choice with a cache in place of the queue. OnFirebaseInitialize,
 * reached from the facade's event or from SetServicesUp, switches the state and flushes both
 * stores. The hosted app is looked up by name at each send, so no pointer to it is kept.
 */
#include "services/core/hosted/firebase_analytics_manager.h"

#include <exception>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/hosted/app.h"
#include "services/core/instance.h"
#include "services/core/quillfern_plus_system.h"

namespace ts {

namespace {
engine::Weak<FirebaseAnalyticsManager> instance;
}

FirebaseAnalyticsManager* FirebaseAnalyticsManager::Instance() {
  if (FirebaseAnalyticsManager* found = FindInstance(instance)) return found;
  // Awake (inside AddComponent) makes it the singleton.
  return engine::Object::Create("Analytics Manager")->AddComponent<FirebaseAnalyticsManager>();
}

void FirebaseAnalyticsManager::Awake() {
  // A second copy leaves before it claims the singleton, runs the base Awake or adds a listener;
  // duplicate_ tells OnDestroy that there is no listener to remove.
  if (instance && instance.get() != this) {
    duplicate_ = true;
    engine::Destroy(&object());
    return;
  }
  instance = engine::Weak<FirebaseAnalyticsManager>(this);
  AnalyticsPipeline::Awake();
  engine::DontDestroyOnLoad(&object());
  initializeListener_ = quillfernPlusSystem::OnFirebaseInitialize().Add([this] { OnFirebaseInitialize(); });
}

void FirebaseAnalyticsManager::OnDestroy() {
  if (duplicate_) return;
  quillfernPlusSystem::OnFirebaseInitialize().Remove(initializeListener_);
}

void FirebaseAnalyticsManager::Emit(Analytics::Event event) {
  // A failure while setting properties is logged and must not cost the event, which still goes on
  // to the switch.
  try {
    SetAllUserProperties();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("User properties couldn't be set: ") + e.what(), this);
  }
  switch (m_state) {
    case State::Error: return;
    case State::Uninitialised: m_queuedEvents.push_back(std::move(event)); return;
    case State::Initialised: Send(event); return;
  }
}

void FirebaseAnalyticsManager::Send(const Analytics::Event& event) {
  auto app = hosted::App::Get(appName_);
  if (!app.ok()) {
    // The flag is never reset, so a manager logs this once however many events it drops.
    if (!reportedNoApp_) engine::Log::Error("FA: no hosted services (" + app.error().message + "); events are dropped", this);
    reportedNoApp_ = true;
    return;
  }
  app.value()->Analytics().LogEvent(event.name, Analytics::ToHostedParameters(event));
}

void FirebaseAnalyticsManager::SetServicesUp(bool up) {
  if (up) {
    OnFirebaseInitialize();
  } else if (m_state == State::Initialised) {
    // Only Initialised steps back, so Error stays Error when the services go down.
    m_state = State::Uninitialised;
  }
}

void FirebaseAnalyticsManager::OnFirebaseInitialize() {
  // Must come before the flush: FlushCachedData returns in any other state, and Emit would queue
  // the events again.
  m_state = State::Initialised;
  FlushCachedData();
}

void FirebaseAnalyticsManager::FlushCachedData() {
  if (m_state != State::Initialised) return;
  engine::Log::Info("FA: >> Flushing queued events...", this);
  // Each goes through Emit again, so the user properties are set before it.
  std::vector<Analytics::Event> queued;
  // Emit can append to m_queuedEvents, so the loop runs over a local vector that no call inside it
  // can change.
  queued.swap(m_queuedEvents);
  for (Analytics::Event& event : queued) Emit(std::move(event));
  engine::Log::Info("FA: << Flushing queued events...", this);
  if (!m_cachedUserProperties.empty()) {
    UserProperties cached;
    cached.swap(m_cachedUserProperties);
    SetUserPropertiesInternal(cached);
  }
}

void FirebaseAnalyticsManager::SetUserProperty(const std::string& name, const std::string& value) {
  switch (m_state) {
    case State::Error: return;
    case State::Initialised: SetUserPropertiesInternal({{name, value}}); return;
    case State::Uninitialised:
      // Replacing in place keeps the order of first setting: a=1, b=2, a=3 is cached as a=3, b=2.
      for (auto& [cachedName, cachedValue] : m_cachedUserProperties) {
        if (cachedName == name) {
          cachedValue = value;
          return;
        }
      }
      m_cachedUserProperties.emplace_back(name, value);
      return;
  }
}

std::optional<std::string> FirebaseAnalyticsManager::GetCachedUserProperty(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  for (const auto& [cachedName, cachedValue] : m_cachedUserProperties)
    if (cachedName == name) return cachedValue;
  return std::nullopt;
}

void FirebaseAnalyticsManager::SetUserPropertiesInternal(const UserProperties& properties) {
  auto app = hosted::App::Get(appName_);
  if (!app.ok()) return;
  for (const auto& [name, value] : properties) {
    // An empty value skips the crash key but still reaches analytics, where it replaces the former
    // value, as when a user signs out.
    if (!value.empty()) app.value()->Crash().SetCustomKey(name, value);
    app.value()->Analytics().SetUserProperty(name, value);
  }
}

void FirebaseAnalyticsManager::SetAllUserProperties() {
  // The facade may be null; a missing facade and a missing value both end as an empty text.
  const quillfernPlusSystem* facade = quillfernPlusSystem::Instance();
  SetUserProperty("is_dev", "0");
  SetUserProperty("version_sdk", quillfernPlusSystem::GetVersionNumber());
  SetUserProperty("vendor_id", facade ? facade->GetVendorId().value_or("") : "");
  SetUserProperty("viridi_id", facade ? facade->GetFirebaseUserEmail().value_or("") : "");
  // Without a friend list the property is left alone, not set to 0.
  if (facade && facade->HasFriendList()) SetUserProperty("added_friends", std::to_string(facade->GetFriendCount()));
}

void FirebaseAnalyticsManager::SetFirebaseUserID(const std::string& id) {
  auto app = hosted::App::Get(appName_);
  if (!app.ok()) return;
  app.value()->Analytics().SetUserId(id);
}

}  // namespace ts
