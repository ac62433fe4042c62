// DeviceBackend: which back end the device services use. TURFSTORM_DEVICES
// chooses: "null" gives the recording back ends (what tests and headless
// runs use; scripts/test exports it), anything else the desktop ones.
//
// Every service keeps one instance, made at its first use from the chosen
// back end; SetInstance replaces it (nullptr: made afresh at the next use).
// Main thread only.
#pragma once

#include <memory>

namespace engine {

enum class DeviceBackend { Desktop, Null };

// Read afresh on every call.
DeviceBackend ChosenDeviceBackend();

template <class Service, class Desktop, class Null>
class DeviceSlot {
 public:
  static Service& Get() {
    auto& held = Held();
    if (!held) {
      if (ChosenDeviceBackend() == DeviceBackend::Null) {
        held = std::make_unique<Null>();
      } else {
        held = std::make_unique<Desktop>();
      }
    }
    return *held;
  }
  static void Set(std::unique_ptr<Service> service) { Held() = std::move(service); }

 private:
  static std::unique_ptr<Service>& Held() {
    static std::unique_ptr<Service> held;
    return held;
  }
};

}  // namespace engine
