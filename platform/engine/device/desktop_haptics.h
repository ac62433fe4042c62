// DesktopHaptics: a desktop has no motor; each preset played is a log line
// ("[Haptics] LightImpact") and a count.
#pragma once

#include <array>

#include "platform/engine/device/haptics.h"

namespace engine {

class DesktopHaptics final : public Haptics {
 public:
  int count(HapticPreset preset) const { return counts_[static_cast<int>(preset)]; }

 protected:
  void Vibrate(HapticPreset preset) override;

 private:
  std::array<int, kHapticPresetCount> counts_{};
};

}  // namespace engine
