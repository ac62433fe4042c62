// AnalyticsPipeline: the analytics singleton. Events are queued until the
// hosted services are up, then sent in the order they were emitted.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/component.h"
#include "services/core/analytics_event.h"

namespace ts {

class AnalyticsPipeline : public engine::Component {
 public:
  static AnalyticsPipeline* Instance();

  void Emit(Analytics::Event event);
  // Going up sends everything queued, in order.
  void SetServicesUp(bool up);
  bool IsUp() const { return up_; }
  std::size_t queued() const { return queue_.size(); }

 protected:
  void Awake() override;
  virtual void Send(const Analytics::Event& event) = 0;

 private:
  bool up_ = false;
  std::vector<Analytics::Event> queue_;
};

// The in-memory stand-in: what was sent, in order.
class LocalAnalytics final : public AnalyticsPipeline {
 public:
  std::vector<Analytics::Event> recorded;

 protected:
  void Send(const Analytics::Event& event) override { recorded.push_back(event); }
};

}  // namespace ts
