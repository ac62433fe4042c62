/*
 * Answers the screen's safe area from the chosen Device. On a desktop, SafeArea rereads
 * TURFSTORM_SAFE_AREA at each call, has ParseSafeAreaInsets turn it into four insets and takes
 * them off the current Screen size; an unset or malformed value gives the whole screen.
 */
#include "platform/engine/device/device.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine/device/desktop_device.h"
#include "platform/engine/device/device_backend.h"
#include "platform/engine/device/null_device.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/screen.h"

namespace engine {

using DeviceFactsSlot = DeviceSlot<Device, DesktopDevice, NullDevice>;

Device& Device::Instance() { return DeviceFactsSlot::Get(); }
void Device::SetInstance(std::unique_ptr<Device> device) { DeviceFactsSlot::Set(std::move(device)); }

std::optional<SafeAreaInsets> ParseSafeAreaInsets(const std::string& text) {
  float values[4];
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    while (at < end && *at == ' ') ++at;
    auto [next, ec] = std::from_chars(at, end, values[i]);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || !std::isfinite(values[i]) || values[i] < 0) return std::nullopt;
    at = next;
    while (at < end && *at == ' ') ++at;
    if (i < 3) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
  }
  // Text left after the fourth number, as in "0,40,0,60,1", makes the whole value malformed.
  if (at != end) return std::nullopt;
  return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}

Rect DesktopDevice::SafeArea() {
  const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
  const char* value = std::getenv("TURFSTORM_SAFE_AREA");
  std::string text = value ? value : "";
  if (text.empty()) return {0, 0, width, height};
  auto insets = ParseSafeAreaInsets(text);
  if (!insets) {
    if (warned_ != text) {
      warned_ = text;
      Log::Warning("[Device] TURFSTORM_SAFE_AREA=\"" + text + "\" is not \"left,bottom,right,top\"; ignored");
    }
    return {0, 0, width, height};
  }
  // Insets larger than the screen end in an empty area, not a negative one: on 1280 x 720,
  // "0,700,0,100" gives bottom 700 and height max(0, 720 - 700 - 100) = 0.
  const float left = std::min(insets->left, width), bottom = std::min(insets->bottom, height);
  return {left, bottom, std::max(0.f, width - left - insets->right), std::max(0.f, height - bottom - insets->top)};
}

}  // namespace engine
