// NullAppReview: counts the calls.
#pragma once

#include "platform/engine/device/app_review.h"

namespace engine {

// Both calls only raise a counter that starts at zero and has no reset, so a test compares the
// totals around what it runs.
class NullAppReview final : public AppReview {
 public:
  int storePagesOpened() const { return store_pages_; }
  int reviewsRequested() const { return reviews_; }

  void OpenStorePage() override { ++store_pages_; }
  void RequestReview() override { ++reviews_; }

 private:
  int store_pages_ = 0, reviews_ = 0;
};

}  // namespace engine
