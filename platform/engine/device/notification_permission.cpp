/*
 * Tracks whether notifications are allowed and plays the player's part on a desktop. Request marks
 * the shared State pending and posts the answer to the main thread; when that runs, the answer
 * goes to Preferences, where Status reads it from then on. Both consult ScriptedAnswer, as the
 * environment can block the permission outright.
 */
#include "platform/engine/device/notification_permission.h"

#include <cstdlib>
#include <string>

#include "platform/engine/device/desktop_notification_permission.h"
#include "platform/engine/device/device_backend.h"
#include "platform/engine/device/null_notification_permission.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/preferences.h"

namespace engine {

using PermissionSlot = DeviceSlot<NotificationPermission, DesktopNotificationPermission, NullNotificationPermission>;

NotificationPermission& NotificationPermission::Instance() { return PermissionSlot::Get(); }
void NotificationPermission::SetInstance(std::unique_ptr<NotificationPermission> permission) {
  PermissionSlot::Set(std::move(permission));
}

namespace {

// The scripted player, or Allowed when nothing (or nothing known) is scripted.
PermissionStatus ScriptedAnswer() {
  const char* value = std::getenv("TURFSTORM_NOTIFICATION_PERMISSION");
  std::string text = value ? value : "";
  if (text.empty() || text == "allowed") return PermissionStatus::Allowed;
  if (text == "denied") return PermissionStatus::Denied;
  if (text == "never") return PermissionStatus::DeniedDontAskAgain;
  if (text == "blocked") return PermissionStatus::Blocked;
  // Status comes through here at each call, so the last unknown text is remembered and warned
  // about once.
  static std::string warned;
  if (warned != text) {
    warned = text;
    Log::Warning("[Permission] TURFSTORM_NOTIFICATION_PERMISSION=\"" + text +
                 "\" is none of allowed, denied, never, blocked; requests are allowed");
  }
  return PermissionStatus::Allowed;
}

const char* Word(PermissionStatus status) {
  switch (status) {
    case PermissionStatus::Allowed: return "allowed";
    case PermissionStatus::Denied: return "denied";
    case PermissionStatus::DeniedDontAskAgain: return "denied for good";
    case PermissionStatus::Blocked: return "blocked";
    default: return "unanswered";
  }
}

}  // namespace

DesktopNotificationPermission::DesktopNotificationPermission() : state_(std::make_shared<State>()) {}

PermissionStatus DesktopNotificationPermission::Status() {
  // Blocked comes before the pending flag and the stored answer, so it hides a permission granted
  // earlier.
  if (ScriptedAnswer() == PermissionStatus::Blocked) return PermissionStatus::Blocked;
  if (state_->pending) return PermissionStatus::RequestPending;
  const int stored = Preferences::GetInt(kPreference, 0);
  // A missing preference reads 0, which is NotRequested. A stored 4 or a number outside 0 to 5 is
  // read the same way, so Request may ask again.
  if (stored < 0 || stored > 5 || stored == 4) return PermissionStatus::NotRequested;
  return static_cast<PermissionStatus>(stored);
}

bool DesktopNotificationPermission::ShouldShowRationale() { return Status() == PermissionStatus::Denied; }

void DesktopNotificationPermission::Request() {
  const PermissionStatus now = Status();
  if (now != PermissionStatus::NotRequested && now != PermissionStatus::Denied) return;
  state_->pending = true;
  Log::Info("[Permission] Asking for notifications");
  // The posted task holds a weak pointer, so it doesn't keep State alive; with a strong one it
  // would store an answer for a service already destroyed.
  std::weak_ptr<State> state = state_;
  // Read now, so a change of the variable before the task runs doesn't alter this request's
  // answer.
  const PermissionStatus answer = ScriptedAnswer();
  MainThread::Post([state, answer] {
    auto alive = state.lock();
    if (!alive) return;
    alive->pending = false;
    Preferences::SetInt(kPreference, static_cast<int>(answer));
    Preferences::Save();
    Log::Info(std::string("[Permission] Notifications ") + Word(answer));
  });
}

}  // namespace engine
