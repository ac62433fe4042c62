// AnalyticsPipeline: the analytics singleton that Analytics::EmitEvent hands
// every event to. Events are held back until the hosted services are up,
// then sent in the order they were emitted. FirebaseAnalyticsManager is the
// real one; LocalAnalytics keeps what it was given, for tests and for
// programs that start no hosted services.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/component.h"
#include "services/core/analytics_event.h"

namespace ts {

class AnalyticsPipeline : public engine::Component {
 public:
  // The pipeline that woke last, else one found in the scenes; none creates nothing.
  static AnalyticsPipeline* Instance();

  virtual void Emit(Analytics::Event event) = 0;
  // Going up sends everything held back, in order; going down holds back again.
  virtual void SetServicesUp(bool up) = 0;
  virtual bool IsUp() const = 0;

 protected:
  // Makes this the pipeline that Instance() gives.
  void Awake() override;
};

// The in-memory stand-in: what was sent, in order.
class LocalAnalytics final : public AnalyticsPipeline {
 public:
  std::vector<Analytics::Event> recorded;

  void Emit(Analytics::Event event) override;
  void SetServicesUp(bool up) override;
  bool IsUp() const override { return up_; }
  std::size_t queued() const { return queue_.size(); }

 private:
  bool up_ = false;
  std::vector<Analytics::Event> queue_;
};

}  // namespace ts
