// DesktopAppReview: a desktop has no store; both calls log what they would
// open ("[Review] Store page: " + address) and open nothing.
#pragma once

#include "platform/engine/device/app_review.h"

namespace engine {

class DesktopAppReview final : public AppReview {
 public:
  void OpenStorePage() override;
  void RequestReview() override;
};

}  // namespace engine
