/*
 * Connects Haptics to its back end and plays presets on a desktop as log lines. Play checks the
 * switch and calls Vibrate, which counts the preset and logs its HapticPresetName.
 */
#include "platform/engine/device/haptics.h"

#include <string>

#include "platform/engine/device/desktop_haptics.h"
#include "platform/engine/device/device_backend.h"
#include "platform/engine/device/null_haptics.h"
#include "platform/engine/log.h"

namespace engine {

using HapticsSlot = DeviceSlot<Haptics, DesktopHaptics, NullHaptics>;

// The views point at string literals, so they stay valid for the whole run.
std::string_view HapticPresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::Success: return "Success";
    case HapticPreset::Failure: return "Failure";
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::RigidImpact: return "RigidImpact";
    case HapticPreset::SoftImpact: return "SoftImpact";
  }
  // Reached only by a number cast to HapticPreset that matches no preset.
  return "Unknown";
}

Haptics& Haptics::Instance() { return HapticsSlot::Get(); }
void Haptics::SetInstance(std::unique_ptr<Haptics> haptics) { HapticsSlot::Set(std::move(haptics)); }

void DesktopHaptics::Vibrate(HapticPreset preset) {
  const int index = static_cast<int>(preset);
  // Guards counts_ against such a number: 7 or -1 is neither counted nor logged.
  if (index < 0 || index >= kHapticPresetCount) return;
  ++counts_[index];
  Log::Info("[Haptics] " + std::string(HapticPresetName(preset)));
}

}  // namespace engine
