/*
 * Picks the back end from TURFSTORM_DEVICES; the match is exact, so "NULL" or an unset variable
 * means Desktop.
 */
#include "platform/engine/device/device_backend.h"

#include <cstdlib>
#include <string_view>

namespace engine {

DeviceBackend ChosenDeviceBackend() {
  const char* value = std::getenv("TURFSTORM_DEVICES");
  return value && std::string_view(value) == "null" ? DeviceBackend::Null : DeviceBackend::Desktop;
}

}  // namespace engine
