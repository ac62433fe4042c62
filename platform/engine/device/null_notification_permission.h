// NullNotificationPermission: reads the scripted status; a request counts,
// reads pending, and takes the scripted answer at once unless the answer is
// RequestPending (then Answer gives it later).
#pragma once

#include "platform/engine/device/notification_permission.h"

namespace engine {

class NullNotificationPermission final : public NotificationPermission {
 public:
  void SetStatus(PermissionStatus status) { status_ = status; }
  void SetAnswer(PermissionStatus answer) { answer_ = answer; }
  void SetRationale(bool rationale) { rationale_ = rationale; }
  void Answer(PermissionStatus answer) { status_ = answer; }
  int requests() const { return requests_; }

  PermissionStatus Status() override { return status_; }
  bool ShouldShowRationale() override { return rationale_; }
  void Request() override {
    ++requests_;
    status_ = answer_;
  }

 private:
  PermissionStatus status_ = PermissionStatus::NotRequested;
  PermissionStatus answer_ = PermissionStatus::Allowed;
  bool rationale_ = false;
  int requests_ = 0;
};

}  // namespace engine
