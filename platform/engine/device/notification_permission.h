// NotificationPermission: the device's permission to show notifications.
// Status values are the platform's.
#pragma once

#include <memory>

namespace engine {

enum class PermissionStatus {
  NotRequested = 0,
  Allowed = 1,
  Denied = 2,
  DeniedDontAskAgain = 3,
  RequestPending = 4,
  Blocked = 5,  // notifications are off for the whole application
};

class NotificationPermission {
 public:
  virtual ~NotificationPermission() = default;
  static NotificationPermission& Instance();
  static void SetInstance(std::unique_ptr<NotificationPermission> permission);

  virtual PermissionStatus Status() = 0;
  // The player said no once and may be asked again: explain before asking.
  virtual bool ShouldShowRationale() = 0;
  // Asks the player. Status reads RequestPending until the answer comes, in
  // a later frame; a request while pending, allowed, denied for good or
  // blocked does nothing.
  virtual void Request() = 0;
};

}  // namespace engine
