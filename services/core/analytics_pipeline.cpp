#include "services/core/analytics_pipeline.h"

#include "services/core/instance.h"

namespace ts {

namespace {
engine::Weak<AnalyticsPipeline> instance;
}

AnalyticsPipeline* AnalyticsPipeline::Instance() { return FindInstance(instance); }

void AnalyticsPipeline::Awake() { instance = engine::Weak<AnalyticsPipeline>(this); }

void AnalyticsPipeline::Emit(Analytics::Event event) {
  if (up_) {
    Send(event);
  } else {
    queue_.push_back(std::move(event));
  }
}

void AnalyticsPipeline::SetServicesUp(bool up) {
  up_ = up;
  if (!up_) return;
  // A Send that emits again appends to a fresh queue; take this one first.
  std::vector<Analytics::Event> waiting;
  waiting.swap(queue_);
  for (const Analytics::Event& event : waiting) Send(event);
}

void Analytics::EmitEvent(Event event) {
  if (AnalyticsPipeline* pipeline = AnalyticsPipeline::Instance()) pipeline->Emit(std::move(event));
}

}  // namespace ts
