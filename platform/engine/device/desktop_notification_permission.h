// DesktopNotificationPermission: a request reads pending, then is allowed in
// the next frame; the answer is kept in the preference
// "device.notification_permission". TURFSTORM_NOTIFICATION_PERMISSION
// scripts the player: "allowed", "denied" (2), "never" (3, denied without
// asking again) answer requests so; "blocked" reads 5 from the start.
#pragma once

#include <memory>

#include "platform/engine/device/notification_permission.h"

namespace engine {

class DesktopNotificationPermission final : public NotificationPermission {
 public:
  static constexpr const char* kPreference = "device.notification_permission";

  DesktopNotificationPermission();

  PermissionStatus Status() override;
  bool ShouldShowRationale() override;
  void Request() override;

 private:
  // Shared with the posted answer, which does nothing once the service is gone.
  struct State {
    bool pending = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
