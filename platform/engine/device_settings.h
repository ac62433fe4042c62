// DeviceSettings: what the packaged application says about itself
// (content/client/Systems/Device.json).
#pragma once

#include <string>

namespace engine {

struct DeviceSettings {
  std::string identifier;          // the package identifier
  std::string productName;
  std::string storeAddressFormat;  // the store page; "{identifier}" is replaced

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("identifier", self.identifier);
    v("productName", self.productName);
    v("storeAddressFormat", self.storeAddressFormat);
  }

  // Systems/Device.json, loaded once; built-in values (logged once) when it
  // does not load.
  static const DeviceSettings& Current();
};

}  // namespace engine
