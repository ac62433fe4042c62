/*
 * Keeps a weak reference to the pipeline that woke last, passes emitted events to it, and
 * implements the in-memory pipeline; an event emitted while no pipeline can be found is dropped.
 */
#include "services/core/analytics_pipeline.h"

#include "services/core/instance.h"

namespace ts {

namespace {
engine::Weak<AnalyticsPipeline> instance;
}

AnalyticsPipeline* AnalyticsPipeline::Instance() { return FindInstance(instance); }

void AnalyticsPipeline::Awake() { instance = engine::Weak<AnalyticsPipeline>(this); }

void LocalAnalytics::Emit(Analytics::Event event) {
  if (up_) {
    recorded.push_back(std::move(event));
  } else {
    queue_.push_back(std::move(event));
  }
}

void LocalAnalytics::SetServicesUp(bool up) {
  up_ = up;
  if (!up_) return;
  std::vector<Analytics::Event> waiting;
  // The swap leaves queue_ empty, so a second SetServicesUp(true) sends nothing twice.
  waiting.swap(queue_);
  for (Analytics::Event& event : waiting) recorded.push_back(std::move(event));
}

void Analytics::EmitEvent(Event event) {
  if (AnalyticsPipeline* pipeline = AnalyticsPipeline::Instance()) pipeline->Emit(std::move(event));
}

}  // namespace ts
