// TimeTrackingSystem: seconds the player spent in a room and in a match.
#pragma once

#include <array>

#include "platform/engine/component.h"

namespace ts {

class TimeTrackingSystem : public engine::Component {
 public:
  enum class ETimes { InRoom = 0, InMatch = 1 };

  static TimeTrackingSystem* Instance();

  // Elapsed seconds of the category.
  virtual float GetTime(ETimes times) const = 0;

 protected:
  void Awake() override;
};

// The stand-in: the seconds are whatever a test sets.
class LocalTimeTrackingSystem final : public TimeTrackingSystem {
 public:
  void SetTime(ETimes times, float seconds) { seconds_[static_cast<int>(times)] = seconds; }
  float GetTime(ETimes times) const override { return seconds_[static_cast<int>(times)]; }

 private:
  std::array<float, 2> seconds_{};
};

}  // namespace ts
