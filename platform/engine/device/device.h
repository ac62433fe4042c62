// Device: facts of the screen the game runs on. safeArea() is the part of the
// screen no notch, rounded corner or system bar covers, in pixels from the
// bottom-left corner (the interface's Screen).
#pragma once

#include <memory>

#include "platform/engine/rect.h"

namespace engine {

class Device {
 public:
  virtual ~Device() = default;
  static Device& Instance();
  static void SetInstance(std::unique_ptr<Device> device);

  static Rect safeArea() { return Instance().SafeArea(); }

 protected:
  virtual Rect SafeArea() = 0;
};

}  // namespace engine
