// Haptics: the device's vibration presets behind one switch. SetEnabled(false)
// silences every preset, interface clicks included; it is on by default.
#pragma once

#include <memory>
#include <string_view>

namespace engine {

enum class HapticPreset { Selection, Success, Failure, LightImpact, MediumImpact, RigidImpact, SoftImpact };
inline constexpr int kHapticPresetCount = 7;

std::string_view HapticPresetName(HapticPreset preset);

class Haptics {
 public:
  virtual ~Haptics() = default;
  static Haptics& Instance();
  static void SetInstance(std::unique_ptr<Haptics> haptics);

  // Nothing while switched off.
  void Play(HapticPreset preset) {
    if (enabled_) Vibrate(preset);
  }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }

 protected:
  virtual void Vibrate(HapticPreset preset) = 0;

 private:
  bool enabled_ = true;
};

}  // namespace engine
