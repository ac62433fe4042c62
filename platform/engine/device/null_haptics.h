// NullHaptics: keeps every preset that reached the device, in order.
#pragma once

#include <vector>

#include "platform/engine/device/haptics.h"

namespace engine {

class NullHaptics final : public Haptics {
 public:
  const std::vector<HapticPreset>& played() const { return played_; }
  void Clear() { played_.clear(); }

 protected:
  void Vibrate(HapticPreset preset) override { played_.push_back(preset); }

 private:
  std::vector<HapticPreset> played_;
};

}  // namespace engine
