// NullDevice: the whole screen, or the safe area a test set.
#pragma once

#include <optional>

#include "platform/engine/device/device.h"
#include "platform/engine/ui/screen.h"

namespace engine {

class NullDevice final : public Device {
 public:
  void SetSafeArea(std::optional<Rect> area) { area_ = area; }

 protected:
  Rect SafeArea() override {
    return area_ ? *area_ : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  }

 private:
  std::optional<Rect> area_;
};

}  // namespace engine
