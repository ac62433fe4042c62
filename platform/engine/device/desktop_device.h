// DesktopDevice: a desktop window is safe all over, unless
// TURFSTORM_SAFE_AREA="left,bottom,right,top" sets insets in pixels (to try
// a phone's layout). A malformed value is ignored with one warning.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/device/device.h"

namespace engine {

struct SafeAreaInsets {
  float left = 0, bottom = 0, right = 0, top = 0;
};

// "left,bottom,right,top": four numbers of 0 or more; nullopt otherwise.
std::optional<SafeAreaInsets> ParseSafeAreaInsets(const std::string& text);

class DesktopDevice final : public Device {
 protected:
  Rect SafeArea() override;

 private:
  std::string warned_;  // the malformed value last warned about
};

}  // namespace engine
